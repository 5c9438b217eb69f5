// Models whose skins name pictures that are not there, seen from above: a cube and a boned arm, each with two such
// skins, all of their triangles on the second. They are drawn white, and with the pictures in place they show them.
//@ video
//@ fixture hall.wmb
//@ fixture arm.x
//@ fixture cube_missing.x
//@ box ok ARM_SKIN.BMP: Can't open file
//@ box ok HAND_SKIN.BMP: Can't open file
//@ box ok ARM_SKIN.BMP: Can't open file
//@ box ok HAND_SKIN.BMP: Can't open file
//@ area shot.png 60 200 200 200 all 255 255 255
//@ area shot.png 665 180 20 240 all 255 255 255
//@ log done
//@ again
//@ video
//@ fixture checker.bmp as arm_skin.bmp
//@ fixture checker.bmp as hand_skin.bmp
//@ area shot.png 60 200 200 200 none 255 255 255 64
//@ area shot.png 60 200 200 200 some 255 0 0 64
//@ area shot.png 665 180 20 240 none 255 255 255 64
//@ area shot.png 665 180 20 240 some 255 0 0 64
//@ log done
include <expect.wdl>;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(20, 0, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    ent_create("cube_missing.x", vector(20, 30, 100), NULL);
    ent_create("arm.x", vector(0, -40, 100), NULL);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
