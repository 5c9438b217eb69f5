// A render event that loads another level ends the drawing of the old one, and the next frames draw the new one.
//@ video
//@ fixture hall.wmb
//@ fixture rooms.wmb
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

var switched;

function switch_level() {
    if (switched == 0) { switched = 1; level_load("rooms.wmb"); }
}

function main() {
    level_load("hall.wmb");
    wait(1);
    ent_create("cube.mdl", vector(-200, 0, 128), NULL);
    ent_create("cube.mdl", vector(-250, 0, 128), NULL);
    render_world = switch_level;
    wait(5);
    expect(switched, 1);
    render_world = NULL;
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    wait(3);
    expect_true(num_vismappolys > 0);
    expect(num_visents, 0);
    diag("\ndone");
    sys_exit(NULL);
}
