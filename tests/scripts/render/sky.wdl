// The level's cube sky shows through its ceiling of sky, and the view learns that it saw sky.
//@ video
//@ fixture sky_hall.wmb
//@ pixel shot.png 400 100 64 160 255 24
//@ pixel shot.png 400 560 128 128 128 8
//@ log done
include <expect.wdl>;

function main() {
    level_load("sky_hall.wmb");
    wait(1);
    expect_true(sky_cube_level != NULL);
    vec_set(camera.x, vector(0, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    wait(3);
    expect(camera.skyvisible, on);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
