// A particle whose centre lies just left of the screen still shows the part of it that reaches in: as a quad, whose
// centre may lie up to 16 pixels outside; and as a point sprite, which the device would drop, drawn as a quad of the
// sprite's size instead. A sprite in the middle of the screen shows that size: about 35 pixels from its centre.
//@ video
//@ fixture hall.wmb
//@ area quads.png 0 290 10 20 all 0 0 255 40
//@ area quads.png 20 250 40 100 none 0 0 255 40
//@ area sprites.png 0 290 24 20 all 0 0 255 40
//@ area sprites.png 32 250 20 100 none 0 0 255 40
//@ area sprites.png 170 290 60 20 all 0 0 255 40
//@ log done
include <expect.wdl>;

bmap* blue;
var spot[3];

function stays(p) {
    my.bmap = blue;
    my.size = 12;
    my.lifespan = 100;
}

// 200 units ahead, where a quad is about 40 pixels wide and a sprite about 70.
function emit_at(x) {
    vec_set(spot, vector(x, 300, 199));
    vec_for_screen(spot, camera);
    effect(stays, 1, spot, nullvector);
}

function main() {
    level_load("hall.wmb");
    wait(1);
    blue = bmap_createblack(16, 16, 24);
    bmap_fill(blue, vector(255, 0, 0), 100);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    particle_mode = 1;
    emit_at(-8);
    wait(3);
    file_for_screen("quads.png", -1);
    wait(2);
    particle_mode = 0;
    emit_at(200);
    wait(3);
    file_for_screen("sprites.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
