// What each kind of joint takes and answers. Handles and the answers 1 and 0 are plain numbers, not vars.
//@ fixture cube.mdl
include <expect.wdl>;

entity* car;
entity* wheel;
var joint;

function main() {
    level_load(NULL);
    car = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    wheel = ent_create("cube.mdl", vector(0, 50, 100), NULL);
    wait(1);
    phent_settype(car, PH_RIGID, PH_BOX);
    phent_settype(wheel, PH_RIGID, PH_SPHERE);

    // A body cannot be joined to itself.
    expect_true(phcon_add(PH_BALL, car, car) < 0);
    expect_true(phcon_add(PH_WHEEL, car, car) < 0);

    // A ball has an anchor and nothing else.
    joint = phcon_add(PH_BALL, car, wheel);
    expect_true(joint > 0);
    expect_true(phcon_setparams1(joint, vector(0, 25, 100), NULL, NULL) != 0);
    expect(phcon_setparams2(joint, vector(-10, 10, 0), NULL, NULL), 0);
    expect(phcon_setmotor(joint, vector(1, 1, 0), NULL, NULL), 0);
    temp.x = 7;
    expect(phcon_getposition(joint, temp), 0);
    expect(temp.x, 7);
    phcon_remove(joint);

    // A slider needs a direction; its stops are taken in either order.
    joint = phcon_add(PH_SLIDER, car, wheel);
    expect(phcon_setparams1(joint, vector(0, 0, 0), NULL, NULL), 0);
    expect_true(phcon_setparams1(joint, vector(0, 1, 0), NULL, NULL) != 0);
    expect_true(phcon_setparams2(joint, vector(5, -5, 0), NULL, NULL) != 0);
    expect_true(phcon_getposition(joint, temp) != 0);
    expect_near(temp.x, 0, 0.01);
    phcon_remove(joint);

    // A wheel steers about one axis and rolls about another, which must not be parallel.
    joint = phcon_add(PH_WHEEL, car, wheel);
    expect_true(joint > 0);
    expect(phcon_setparams1(joint, vector(0, 50, 100), vector(0, 0, 1), vector(0, 0, 2)), 0);
    expect_true(phcon_setparams1(joint, vector(0, 50, 100), vector(0, 0, 1), vector(0, 1, 0)) != 0);
    expect_true(phcon_setparams2(joint, vector(-30, 30, 0), NULL, vector(90000, 0, 0)) != 0);
    expect_true(phcon_setmotor(joint, vector(0, 0, 0), vector(5, 1, 0), NULL) != 0);
    expect_true(phcon_getposition(joint, temp) != 0);
    expect_near(temp.x, 0, 0.01);

    // Removing a body removes its joints.
    phent_settype(wheel, 0, 0);
    expect(phcon_getposition(joint, temp), 0);
    sys_exit(NULL);
}
