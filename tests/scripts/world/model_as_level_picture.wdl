// A model file as the level places the camera in front of it, so that the lit red cube fills the centre of the screen.
//@ video
//@ fixture cube.mdl
//@ area shot.png 380 280 40 40 all 100 0 0 40
//@ log done
include <expect.wdl>;

function main() {
    level_load("cube.mdl");
    expect_vec(camera.x, vector(-200, 0, 0), 0);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("done");
    sys_exit(NULL);
}
