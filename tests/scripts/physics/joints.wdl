// A hinge turned by its motor up to its stop; saved at 30° and loaded again, it goes on as it would have.
// One frame is one step of 1/64 s.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log game_load
include <expect.wdl>;

entity* door;
var hinge;
var start;
var_nsave loads;
var_nsave saved_angle;
var_nsave later_angle;
var_nsave saved_hinge;

function angle() {
    phcon_getposition(hinge, temp);
    return(temp.x);
}

function reload() { loads += 1; }

// This task is saved while it waits, so after the load it goes on from there a second time.
function carry_on() {
    wait(1);
    if (loads == 0) {
        saved_angle = angle();
        saved_hinge = hinge;
    } else {
        expect_near(angle(), saved_angle, 0.01);
        expect(hinge, saved_hinge);
    }
    wait(64);
    if (loads == 0) {
        later_angle = angle();
        expect_true(later_angle > 85 && later_angle < 95);
        phcon_remove(hinge);
        expect(phcon_getposition(hinge, temp), 0);
        game_load("hinge", 1);
        return;
    }
    expect_near(angle(), later_angle, 0.05);
    sys_exit(NULL);
}

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    on_load = reload;
    wait(1);
    level_load("room.wmb");
    door = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    wait(1);
    phent_settype(door, PH_RIGID, PH_BOX);
    // Handles and the answers 1 and 0 are plain numbers: -1 is -1/1024 as a var.
    expect_true(phcon_add(PH_WHEEL, door, NULL) < 0);

    hinge = phcon_add(PH_HINGE, door, NULL);
    expect_true(hinge > 0);
    expect_true(phcon_setparams2(hinge, vector(-90, 90, 0), NULL, NULL) != 0);
    expect_true(phcon_setmotor(hinge, vector(1, 2, 0), NULL, NULL) != 0);
    expect(phcon_setparams2(hinge + 1, vector(-90, 90, 0), NULL, NULL), 0);

    // One radian a second is about 57° a second, once the motor has the body going.
    wait(16);
    start = angle();
    wait(32);
    expect_near(angle() - start, 28.6, 0.5);
    while (angle() < 30) { wait(1); }
    carry_on();
    expect(game_save("hinge", 1, sv_all - sv_info), 1);
}
