// A sprite is drawn with its own mipmap bias, MIP_SPRITES, whatever was drawn before it. At 0.1 the bias is so strong
// that a checker of one-pixel red and blue cells, seen from close by, shows one of its smallest mipmaps, in which no
// blue cell is left: the one that the system's filter made of both colours, or of the first.
//@ video
//@ fixture hall.wmb
//@ fixture checker.bmp
//@ area shot.png 240 160 160 160 none 0 0 200 80
//@ log done
include <expect.wdl>;

entity* checker;

function main() {
    video_set(640, 480, 0, 0);
    mip_sprites = 0.1;
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-100, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    camera.arc = 90;
    checker = ent_create("checker.bmp", vector(0, 0, 128), NULL);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
