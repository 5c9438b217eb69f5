// Two crates without friction, one on the other, come to rest on the floor: from then on every step touches, neither
// moves, and both fall asleep. One frame is one step.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* low;
entity* high;
var frame;
var low_z;
var high_z;
var falls;
var moves;
var asleep;

function main() {
    fps_max = 70;
    fps_lock = 1;
    wait(1);
    level_load("room.wmb");
    ph_setgravity(vector(0, 0, -386));
    low = ent_create("cube.mdl", vector(0, 0, 40), NULL);
    high = ent_create("cube.mdl", vector(0, 0, 90), NULL);
    wait(1);
    phent_settype(low, PH_RIGID, PH_BOX);
    phent_settype(high, PH_RIGID, PH_BOX);
    wait(150);
    expect_near(low.z, 16, 0.01);
    expect_near(high.z, 48, 0.02);

    // A step without contacts while awake is a step of free fall, and moves the crates.
    low_z = low.z;
    high_z = high.z;
    while (frame < 300) {
        wait(1);
        frame += 1;
        if (low.z != low_z || high.z != high_z) { moves += 1; }
        if (ph_num_contacts == 0) {
            if (low.z != low_z) { falls += 1; }
            asleep += 1;
        } else {
            asleep = 0;
        }
        low_z = low.z;
        high_z = high.z;
    }
    expect(falls, 0);
    expect(moves, 0);
    // Asleep, neither crate takes part in the collision pass.
    expect_true(asleep > 100);
    expect_near(low.z, 16, 0.01);
    sys_exit(NULL);
}
