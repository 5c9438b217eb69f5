// What the physics functions do with arguments out of range, missing pointers, a world that is not there and handles
// that name nothing; and the pushes that are given as a change of velocity. One frame is one step of 1/64 s.
//@ fixture cube.mdl
//@ log W1603: Physics not yet enabled in main
//@ log W1603: Physics not yet enabled in main
//@ log W1501: Empty pointer in main
//@ log W1600: Entity not a physics object in main
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ log W1600: Entity not a physics object in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
include <expect.wdl>;

entity* ball;
var place[3];

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    warn_level = 0;
    wait(1);

    // Before a level there is no world.
    expect(ph_setgravity(vector(0, 0, 0)), 0);
    level_load(NULL);
    ball = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    wait(1);
    ENABLE_POLYCOLLISION = 0;
    expect(phent_settype(ball, PH_RIGID, PH_BOX), 0);
    ENABLE_POLYCOLLISION = 1;
    expect(phent_settype(NULL, PH_RIGID, PH_BOX), 0);
    expect(phent_setmass(ball, 1, PH_BOX), 0);
    expect(phent_settype(ball, PH_RIGID, PH_BOX), 1);
    ph_setgravity(vector(0, 0, 0));

    // Missing pointers change nothing.
    expect(ph_setgravity(NULL), 0);
    expect(ph_setcontacts(NULL, NULL, NULL, NULL), 0);
    expect(phent_addforceglobal(ball, vector(1, 0, 0), NULL), 0);
    expect(phent_getvelocity(ball, NULL, NULL), 0);

    // Out of range: these stop, and leave the value as it was.
    expect(phent_setmass(ball, 10, -1), 0);
    expect(phent_setmass(ball, 10, 4), 0);
    temp.x = 7;
    expect(phent_getbounds(ball, -1, temp), 0);
    expect(temp.x, 7);
    expect(ph_setautodisable(-1, 0, 0, 0), 0);
    // These go on with the value clamped.
    expect(phent_setfriction(ball, -5), 1);
    expect(phent_setelasticity(ball, 150, -1), 1);
    expect(phent_setmaxspeed(ball, -1, 0), 1);
    // Two values out of range are one error.
    expect(phent_setdamping(ball, -5, 200), 1);
    expect(ph_setcorrections(120000, -1), 1);
    expect(ph_setcollisions(0, -1), 1);
    // A wheel is tried for type 5, and a wheel needs two bodies.
    expect_true(phcon_add(5, ball, NULL) < 0);
    expect(phent_addobstruction(ball, 1, vector(0, 0, 0)), 0);

    // A handle that names no joint is answered without an error.
    expect(phcon_setparams1(12345, NULL, NULL, NULL), 0);
    expect(phcon_setmotor(12345, NULL, NULL, NULL), 0);
    expect(phcon_getposition(12345, temp), 0);
    expect(temp.x, 7);
    expect(phcon_remove(12345), 1);

    // A change of velocity given at the centre arrives over the next frame, as a push of m dv / frame.
    phent_setmaxspeed(ball, 100000, 100000);
    phent_setdamping(ball, 0, 0);
    phent_setmass(ball, 3, PH_SPHERE);
    vec_set(place, ball.x);
    expect(phent_addvelglobal(ball, vector(64, 0, 0), place), 1);
    wait(1);
    phent_getvelocity(ball, temp, NULL);
    expect_near(temp.x, 64, 0.1);
    expect_near(temp.y, 0, 0.01);
    // The velocity of the centre, given as a point in the body's own axes.
    phent_getvelocity(ball, place, vector(0, 0, 0));
    expect_vec(place, temp, 0.01);
    // The same change in the body's axes, off the centre, also turns it.
    expect(phent_addvellocal(ball, vector(0, 64, 0), vector(10, 0, 0)), 1);
    wait(1);
    phent_getvelocity(ball, temp, NULL);
    expect_near(temp.y, 64, 0.1);
    phent_getangvelocity(ball, temp);
    expect_true(abs(temp.z) > 0.5);

    // A point of the world in the body's axes: the body has turned about z only.
    phent_clearvelocity(ball);
    vec_set(place, ball.x);
    place.z += 10;
    expect(phent_makelocal(ball, temp, place), 1);
    expect_vec(temp, vector(0, 0, 10), 0.05);

    // Turned a quarter about z, the body turns about the world's x as about the axis in its own frame that the
    // world's x is there.
    ball.pan = 90;
    phent_enable(ball, 1);
    phent_addtorqueglobal(ball, vector(1, 0, 0));
    wait(1);
    phent_getangvelocity(ball, temp);
    vec_normalize(temp, 10);
    vec_set(place, ball.x);
    place.x += 10;
    phent_makelocal(ball, place, place);
    expect_vec(temp, place, 0.1);
    expect_true(abs(place.y) > 9);
    sys_exit(NULL);
}
