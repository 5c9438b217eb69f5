// A level's sky texture twice as wide as high becomes a dome, whose layers are drawn over the sky's part of the view.
//@ video
//@ fixture dome_hall.wmb
//@ area shot.png 300 20 200 60 none 0 0 128 24
//@ area shot.png 300 20 200 60 none 128 128 128 12
//@ pixel shot.png 400 560 128 128 128 8
//@ log done
include <expect.wdl>;

function main() {
    level_load("dome_hall.wmb");
    wait(1);
    expect_true(sky_dome_level != NULL);
    expect(sky_cube_level, NULL);
    vec_set(camera.x, vector(0, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    wait(3);
    expect(camera.skyvisible, on);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
