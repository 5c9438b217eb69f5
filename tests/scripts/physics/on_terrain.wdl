// Bodies dropped on a level that is only a terrain come to rest on its surface, and a ball rolls down its slope. A ball
// whose centre starts under the surface is lifted out of the ground, not let fall through it.
//@ fixture slope.hmp
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* box;
entity* ball;
entity* sunk;
var start_x;

function log_place(name, x, z) {
    diag(name);
    diag(str_for_num(NULL, x));
    diag(" ");
    diag(str_for_num(NULL, z));
}

function main() {
    fps_max = 70;
    fps_lock = 1;
    wait(1);
    level_load("slope.hmp");  // heights x / 10: 0 at x = 0, rising 1 in 10 towards +x
    wait(1);
    ph_setgravity(vector(0, 0, -386));

    // A 10-unit cube and a ball of radius 16 over the slope.
    box = ent_create("cube.mdl", vector(-100, -200, 60), NULL);
    vec_fill(box.scale_x, 10 / 32);
    ball = ent_create("cube.mdl", vector(100, 200, 60), NULL);
    sunk = ent_create("cube.mdl", vector(0, 0, -4), NULL);  // 4 under the ground
    wait(1);
    expect(phent_settype(box, PH_RIGID, PH_BOX), 1);
    expect(phent_settype(ball, PH_RIGID, PH_SPHERE), 1);
    expect(phent_settype(sunk, PH_RIGID, PH_SPHERE), 1);
    start_x = ball.x;
    wait(140);
    log_place("\nbox ", box.x, box.z);
    log_place("\nball ", ball.x, ball.z);
    log_place("\nsunk ", sunk.x, sunk.z);
    // The box rests on the slope, its middle about 5 above the ground below it (a little more, as it lies tilted).
    expect_near(box.z - box.x / 10, 5, 1.5);
    // The ball has rolled down towards -x and stays on the surface.
    expect_true(ball.x < start_x - 50);
    expect_near(ball.z - ball.x / 10, 16, 2);
    expect_true(sunk.z - sunk.x / 10 > 12);
    diag("\ndone");
    sys_exit(NULL);
}
