// A crate at rest, saved while it counts down towards sleep and loaded again, falls asleep at the step it would have
// fallen asleep at without the load. One frame is one step.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log game_load
include <expect.wdl>;

entity* crate;
var_nsave loads;
var_nsave unsaved;

function reload() { loads += 1; }

// Saved while it waits, so after the load it goes on from here a second time.
function carry_on() {
    wait(1);
    // The only body: asleep, it takes no part in the collision pass.
    var frames;
    frames = 0;
    while (ph_num_contacts > 0) {
        wait(1);
        frames += 1;
    }
    if (loads == 0) {
        unsaved = frames;
        // It was saved well into its countdown of 100 steps.
        expect_true(unsaved > 20 && unsaved < 80);
        game_load("crate", 1);
        return;
    }
    expect(frames, unsaved);
    sys_exit(NULL);
}

function main() {
    fps_max = 70;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 70;
    on_load = reload;
    wait(1);
    level_load("room.wmb");
    ph_setgravity(vector(0, 0, -386));
    ph_setautodisable(0.01, 0.008, 100, 0.1);
    crate = ent_create("cube.mdl", vector(0, 0, 20), NULL);
    wait(1);
    phent_settype(crate, PH_RIGID, PH_BOX);
    phent_setfriction(crate, 50);
    wait(90);
    expect_near(crate.z, 16, 0.01);
    expect_true(ph_num_contacts > 0);
    carry_on();
    expect(game_save("crate", 1, sv_all - sv_info), 1);
}
