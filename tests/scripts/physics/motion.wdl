// Damping, speed limits, masses and the errors of the entity functions. One frame is one step of 1/64 s.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log W1600: Entity not a physics object in main
//@ log W1600: Entity not a physics object in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
include <expect.wdl>;

entity* ball;
entity* wall;

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    wait(1);
    level_load("room.wmb");
    ball = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    vec_fill(ball.scale_x, 10 / 32);
    wait(1);

    // Turning an entity into a body, twice, and back. Errors are only logged.
    warn_level = 0;
    expect(phent_settype(ball, PH_RIGID, PH_SPHERE), 1);
    expect(phent_settype(ball, PH_RIGID, PH_SPHERE), 0);
    expect(phent_settype(ball, 0, 0), 1);
    expect(phent_settype(ball, 0, 0), 0);
    expect(phent_settype(ball, PH_RIGID, 4), 0);
    expect(phent_settype(ball, 7, PH_BOX), 0);
    expect(phent_settype(ball, PH_WAVE, 0), 0);
    expect(phent_settype(ball, PH_RIGID, PH_SPHERE), 1);
    expect(phent_setmass(ball, 10, 3.5), 0);
    expect(phent_setmass(ball, 2, 2.5), 1);
    expect(phent_getbounds(ball, 8, temp), 0);
    expect(phent_setgroup(ball, 0), 0);

    // Without gravity, half the speed is lost in a second with a damping of 50.
    expect(phent_addvelcentral(ball, vector(100, 0, 0)), 1);
    phent_setdamping(ball, 50, 0);
    wait(64);
    phent_getvelocity(ball, temp, NULL);
    expect_near(temp.x, 50, 1);

    // Above its limit a speed is cleared, not reduced.
    phent_setmaxspeed(ball, 10, 0);
    wait(1);
    phent_getvelocity(ball, temp, NULL);
    expect(temp.x, 0);

    // A body without mass stays where it is.
    phent_setmaxspeed(ball, 100000, 0);
    ph_setgravity(vector(0, 0, -386));
    phent_setmass(ball, 0, PH_SPHERE);
    phent_addvelcentral(ball, vector(0, 0, -100));
    wait(10);
    expect_near(ball.z, 100, 0.01);
    phent_setmass(ball, 1, PH_SPHERE);

    // Only bit 0 of a selection counts: 2 stops every body, 3 wakes them all.
    ph_selectgroup(2);
    wait(10);
    phent_getvelocity(ball, temp, NULL);
    expect(temp.z, 0);
    ph_selectgroup(3);
    wait(10);
    phent_getvelocity(ball, temp, NULL);
    expect_true(temp.z < -50);

    // A 10-unit cube of mass 2 has I = m (a² + b²) / 12 = 33.3 about z, taken from its polygons; a torque reaches the
    // body 1000 times as large.
    phent_clearvelocity(ball);
    phent_setmass(ball, 2, PH_POLY);
    phent_addtorqueglobal(ball, vector(0, 0, 1));
    wait(1);
    phent_getangvelocity(ball, temp);
    expect_near(temp.z, 1000 / 64 / 33.333, 0.005);
    // The same about the body's own z, which has hardly turned away from the world's.
    phent_clearvelocity(ball);
    phent_addtorquelocal(ball, vector(0, 0, 1));
    wait(1);
    phent_getangvelocity(ball, temp);
    expect_near(temp.z, 1000 / 64 / 33.333, 0.005);

    // A force of 64 on a mass of 2 adds half a unit a second in one step, at the centre or at the body's origin.
    phent_clearvelocity(ball);
    phent_addcentralforce(ball, vector(64, 0, 0));
    wait(1);
    phent_getvelocity(ball, temp, NULL);
    expect_near(temp.x, 0.5, 0.01);
    phent_addforcelocal(ball, vector(0, 64, 0), vector(0, 0, 0));
    wait(1);
    phent_getvelocity(ball, temp, NULL);
    expect_near(temp.y, 0.5, 0.02);

    // At 2000 units a second a ball goes 31 units a step, farther than the 3-unit wall is thick.
    ph_setgravity(vector(0, 0, 0));
    wall = ent_create("cube.mdl", vector(100, 0, 100), NULL);
    wall.scale_x = 0.1;
    wall.scale_y = 4;
    wall.scale_z = 4;
    wait(1);
    ball.x = 0;
    phent_clearvelocity(ball);
    phent_enable(ball, 1);
    phent_addvelcentral(ball, vector(2000, 0, 0));
    wait(32);
    expect_true(ball.x < 100);
    sys_exit(NULL);
}
