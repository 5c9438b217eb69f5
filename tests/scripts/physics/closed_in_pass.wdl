// An event in the collision pass turns physics off and loads a level: the step ends there, with no world to solve.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* box;
var left;

function leave() {
    if (event_type == EVENT_BLOCK && left == 0) {
        left += 1;
        enable_polycollision = 0;
        level_load("room.wmb");
    }
}

function main() {
    fps_max = 70;
    fps_lock = 1;
    wait(1);
    level_load("room.wmb");
    ph_setgravity(vector(0, 0, -386));
    box = ent_create("cube.mdl", vector(0, 0, 20), NULL);
    wait(1);
    expect(phent_settype(box, PH_RIGID, PH_BOX), 1);
    box.enable_block = on;
    box.event = leave;
    wait(60);
    expect(left, 1);
    expect_true(ent_next(NULL) == NULL);
    sys_exit(NULL);
}
