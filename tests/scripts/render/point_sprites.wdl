// A particle is blended only when it is TRANSLUCENT or its bitmap has an alpha channel, whether it is drawn as a point
// sprite or as a quad: white over the grey wall stays white, and at ALPHA 50 it is half way.
//@ video
//@ fixture hall.wmb
//@ pixel sprites.png 400 300 255 255 255
//@ pixel sprites.png 193 300 193 193 193
//@ pixel quads.png 400 300 255 255 255
//@ pixel quads.png 193 300 193 193 193
//@ log done
include <expect.wdl>;

bmap* white;

function see_through(p) {
    my.bmap = white;
    my.size = 40;
    my.lifespan = 100;
    my.transparent = on;
}

function stays(p) {
    my.bmap = white;
    my.size = 40;
    my.lifespan = 100;
}

function main() {
    level_load("hall.wmb");
    wait(1);
    white = bmap_createblack(16, 16, 24);
    bmap_fill(white, vector(255, 255, 255), 100);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    wait(1);
    effect(stays, 1, vector(-200, 0, 128), nullvector);
    effect(see_through, 1, vector(-200, 60, 128), nullvector);
    wait(3);
    file_for_screen("sprites.png", -1);
    wait(2);
    particle_mode = 1;
    wait(3);
    file_for_screen("quads.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
