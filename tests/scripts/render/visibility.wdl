// Two rooms that cannot see each other: an entity in the other room is not collected until the view has NOCULL or the
// camera crosses into that room.
// An entity that a render event removes is drawn no more, and the frame goes on.
//@ video
//@ fixture rooms.wmb
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* near;
entity* far;
var removed;

function remove_far() {
    if (far != NULL && removed == 0) { ent_remove(far); far = NULL; removed = 1; }
}

function main() {
    level_load("rooms.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    near = ent_create("cube.mdl", vector(-200, 0, 128), NULL);
    far = ent_create("cube.mdl", vector(300, 0, 128), NULL);
    wait(3);
    expect(num_visents, 1);
    expect_true(ent_pvs(1, 0) == near);
    expect(ent_pvs(2, 0), NULL);

    camera.nocull = on;
    wait(2);
    expect(num_visents, 2);
    expect_true(ent_pvs(2, 0) != NULL);

    // Once the camera has crossed into the other room, only the far cube is seen.
    camera.nocull = off;
    vec_set(camera.x, vector(450, 0, 128));
    camera.pan = 180;
    wait(2);
    expect(num_visents, 1);
    expect_true(ent_pvs(1, 0) == far);
    vec_set(camera.x, vector(-400, 0, 128));
    camera.pan = 0;

    // Turned away, neither is in the view.
    camera.pan = 180;
    wait(2);
    expect(num_visents, 0);
    expect(ent_pvs(1, 0), NULL);

    camera.pan = 0;
    render_solid = remove_far;
    wait(3);
    expect(removed, 1);
    expect(num_visents, 1);
    diag("\ndone");
    sys_exit(NULL);
}
