// The BSP engine from inside water: a way that starts there goes on to the first solid it meets, whatever planes of
// the tree cut the water on the way, and only a way from outside stops at the surface.
//@ fixture pillar_pool.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* crate;

function main() {
    level_load("pillar_pool.wmb");
    wait(1);
    me = NULL;
    // Down to the floor, with or without IGNORE_PASSABLE.
    expect(c_trace(vector(-200, 100, -64), vector(-200, 100, -200), USE_AABB), 64 - 1 / 32);
    expect_near(target.z, -128 + 1 / 32, 0.001);
    expect(in_passable, 1);
    expect(c_trace(vector(-200, 100, -64), vector(-200, 100, -200), USE_AABB + IGNORE_PASSABLE), 64 - 1 / 32);
    // Along y past the pillar's sides, which cut the water, to the far wall; along x to the pillar itself.
    expect(c_trace(vector(-200, -200, -64), vector(-200, 300, -64), USE_AABB), 456 - 1 / 32);
    expect_vec(normal, vector(0, -1, 0), 0.001);
    expect(c_trace(vector(-250, 0, -64), vector(100, 0, -64), USE_AABB), 106 - 1 / 32);
    // Up and out there is nothing to meet, and no surface from below.
    expect(c_trace(vector(-250, 100, -64), vector(100, 100, 100), USE_AABB), 0);
    expect(trace_hit, 0);
    expect(on_passable, 0);
    // From the air the surface stops a trace, but not one with IGNORE_PASSABLE; from inside the pillar it is -1.
    expect(c_trace(vector(-200, 100, 64), vector(-200, 100, -64), USE_AABB), 64 - 1 / 32);
    expect(c_trace(vector(-200, 100, 64), vector(-200, 100, -200), USE_AABB + IGNORE_PASSABLE), 192 - 1 / 32);
    expect(c_trace(vector(-128, 0, -64), vector(-128, 0, -200), USE_AABB), -1);

    // A NARROW cube in the water sinks to the floor and swims to the walls.
    crate = ent_create("cube.mdl", vector(-200, -200, -64), NULL);
    crate.narrow = on;
    expect_near(c_move(crate, NULL, vector(0, 0, -100), USE_AABB), 48 - 1 / 32, 0.001);
    expect_near(crate.z, -112, 0.04);
    expect_near(c_move(crate, NULL, vector(0, 500, 0), USE_AABB), 440 - 1 / 32, 0.001);
    expect_near(crate.y, 240, 0.04);
    expect_near(c_move(crate, NULL, vector(-100, 0, 0), USE_AABB), 40 - 1 / 32, 0.001);
    expect_near(crate.x, -240, 0.04);
    sys_exit(NULL);
}
