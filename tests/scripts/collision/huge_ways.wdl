// Ways longer than a var can measure: a move ends at what it meets or at the edge of the range, a distance is never
// negative, and a trace from far outside still finds the level.
//@ fixture rooms.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* crate;
var engines[2];

function main() {
    level_load("rooms.wmb");
    wait(1);
    me = NULL;
    crate = ent_create("cube.mdl", vector(2000000, 2000000, 2000000), NULL);
    // Far outside the level the shape engine meets nothing, and stops at the edge; once there, it stays.
    // The edge is past what a literal can name: 2097151 and as much of a unit as a var holds.
    expect_near(c_move(crate, NULL, vector(1000000, 1000000, 1000000), 0), 168272.2, 0.1);
    expect(crate.x - 2097151, 1023 / 1024);
    expect(crate.y - 2097151, 1023 / 1024);
    expect(crate.z - 2097151, 1023 / 1024);
    expect_near(my_speed.x, 97152, 0.01);
    expect(c_move(crate, NULL, vector(1000000, 0, 0), 0), 0);
    expect(crate.x - 2097151, 1023 / 1024);
    // The BSP engine is in solid there, and goes half the way untested.
    crate.x = 2000000;
    crate.y = 2000000;
    crate.z = 2000000;
    expect_near(c_move(crate, NULL, vector(1000000, 1000000, 1000000), USE_AABB), 84136.1, 0.1);
    expect_near(crate.y, 2048576, 0.01);

    // Inside a room, a way of 2.1 million units along the diagonal ends at the corner, with either engine.
    engines[1] = USE_AABB;
    var i = 0;
    while (i < 2) {
        crate.x = -256;
        crate.y = 0;
        crate.z = 100;
        expect_near(c_move(crate, vector(1500000, 1500000, 0), NULL, engines[i]), 339.4, 0.05);
        expect_near(crate.x, -16, 0.04);
        expect_near(crate.y, 240, 0.04);
        i += 1;
    }

    // A trace across the whole range meets the far wall from inside, 2000512 away; one along the diagonal meets the
    // level farther than a var can say, and is told the largest distance there is.
    expect(c_trace(vector(-2000000, 0, 100), vector(2000000, 0, 100), 0), 2000512);
    expect_near(target.x, 512, 0.01);
    expect(c_trace(vector(-2000000, -2000000, 100), vector(2000000, 2000000, 100), 0) - 2097151, 1023 / 1024);
    expect(trace_hit, 1);
    sys_exit(NULL);
}
