// A body on a ball joint swings with the period of a physical pendulum: T = 2π √((I + m L²) / (m g L)).
include <expect.wdl>;
//@ fixture cube.mdl

entity* bob;
var frames;
var crossings;
var first_crossing;
var last_x;

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    wait(1);
    level_load(NULL);
    // 100 units below the anchor and 10 to the side, a swing of under 6°.
    bob = ent_create("cube.mdl", vector(10, 0, 100.5), NULL);
    vec_fill(bob.scale_x, 10 / 32);
    wait(1);
    phent_settype(bob, PH_RIGID, PH_BOX);
    phent_setdamping(bob, 0, 0);
    expect_true(phcon_setparams1(phcon_add(PH_BALL, bob, NULL), vector(0, 0, 200), NULL, NULL) != 0);
    ph_setgravity(vector(0, 0, -386));

    last_x = bob.x;
    while (crossings < 3) {
        wait(1);
        frames += 1;
        if ((bob.x < 0 && last_x >= 0) || (bob.x >= 0 && last_x < 0)) {
            crossings += 1;
            if (crossings == 1) { first_crossing = frames; }
        }
        last_x = bob.x;
    }
    // The mass is spread as a sphere of the box's half diagonal, 8.66: I = 2/5 m r² = 30.
    expect_near((frames - first_crossing) / 64, 2 * 3.14159 * sqrt((30 + 10000) / (386 * 100)), 0.03);
    sys_exit(NULL);
}
