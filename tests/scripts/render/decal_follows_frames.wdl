// A decal on the side of a model with frames keeps whole triangles, and goes up with the cube when a later frame lifts
// it by 40 units.
//@ video
//@ fixture walker.mdl
//@ pixel stand.png 400 300 0 100 0 30
//@ pixel walk.png 400 150 0 100 0 30
//@ pixel walk.png 400 300 0 0 128
//@ log done
include <expect.wdl>;

entity* walker;
bmap* green;
var decal;

function main() {
    level_load(NULL);
    wait(1);
    vec_set(camera.x, vector(-200, 0, 0));
    vec_set(camera.pan, vector(0, 0, 0));
    walker = ent_create("walker.mdl", vector(0, 0, 0), NULL);
    green = bmap_createblack(16, 16, 24);
    bmap_fill(green, vector(0, 255, 0), 100);
    wait(1);
    expect_true(c_trace(vector(-100, 0, 0), vector(100, 0, 0), 0) > 0);
    decal = ent_decal(walker, green, 20, 0);
    expect_true(decal != NULL);
    wait(3);
    file_for_screen("stand.png", -1);
    wait(1);
    ent_animate(walker, "walk4", 0, 0);
    wait(3);
    file_for_screen("walk.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
