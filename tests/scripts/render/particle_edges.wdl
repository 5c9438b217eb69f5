// A particle whose centre lies just left of the screen still shows the half of its quad that reaches in.
//@ video
//@ fixture hall.wmb
//@ area edge.png 0 290 10 20 all 0 0 255 40
//@ area edge.png 20 250 40 100 none 0 0 255 40
//@ log done
include <expect.wdl>;

bmap* blue;
var spot[3];

function stays(p) {
    my.bmap = blue;
    my.size = 12;
    my.lifespan = 100;
}

function main() {
    particle_mode = 1;
    level_load("hall.wmb");
    wait(1);
    blue = bmap_createblack(16, 16, 24);
    bmap_fill(blue, vector(255, 0, 0), 100);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    wait(1);
    // 8 pixels left of the screen, 200 units ahead: the quad is about 40 pixels wide there.
    vec_set(spot, vector(-8, 300, 199));
    vec_for_screen(spot, camera);
    effect(stays, 1, spot, nullvector);
    wait(3);
    file_for_screen("edge.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
