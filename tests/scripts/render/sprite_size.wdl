// A 100 by 50 sprite with SCALE_X 2, 400 units ahead of a camera of ARC 90 in a screen of 640 by 480, covers 160 by 40
// pixels; its black frame of 10 pixels is transparent, so only the middle 128 by 24 pixels show. INVISIBLE hides it.
//@ video
//@ fixture hall.wmb
//@ fixture sprite.bmp
//@ area shot.png 258 230 124 19 none 128 128 128 12
//@ area shot.png 241 221 12 38 all 128 128 128 12
//@ area shot.png 387 221 12 38 all 128 128 128 12
//@ area shot.png 258 221 124 4 all 128 128 128 12
//@ area shot.png 258 255 124 4 all 128 128 128 12
//@ area invisible.png 258 230 124 19 all 128 128 128 12
//@ log done
include <expect.wdl>;

entity* picture;

function main() {
    video_set(640, 480, 0, 0);
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    camera.arc = 90;
    picture = ent_create("sprite.bmp", vector(0, 0, 128), NULL);
    picture.scale_x = 2;
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);

    // An INVISIBLE sprite is not drawn, though it is kept for its SHADOW.
    picture.invisible = on;
    picture.shadow = on;
    wait(3);
    file_for_screen("invisible.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
