// A mover stops short of a wall, reports it, and glides along it only when the wall is not straight ahead.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ box ok Empty pointer
include <expect.wdl>;

entity* crate;
var blocks;

function count_block() {
    if (event_type == event_block) { blocks += 1; }
}

function main() {
    level_load("room.wmb");
    wait(1);
    // The cube's hull runs from -16 to 16, so its face is 5 units from the wall at x = 512.
    crate = ent_create("cube.mdl", vector(491, 0, 100), NULL);
    crate.event = count_block;
    crate.enable_block = on;
    expect(c_move(crate, vector(10, 0, 0), NULL, 0), 5 - 3 / 1024);
    expect(result, 5 - 3 / 1024);
    expect(blocks, 1);
    expect_vec(normal, vector(-1, 0, 0), 0.001);
    expect_vec(my_speed, vector(5 - 3 / 1024, 0, 0), 0.002);
    expect(crate.x, 496 - 3 / 1024);
    expect_true(you == NULL);

    // Head on with GLIDE, there is nowhere to go.
    expect(c_move(crate, vector(10, 0, 0), NULL, GLIDE), 0);
    expect(blocks, 2);

    // At 45 degrees it slides along the wall, slowed by MOVE_FRICTION.
    crate.x = 490;
    c_move(crate, NULL, vector(10, 10, 0), GLIDE);
    // It keeps a hundredth of its way into the wall away from it.
    expect_true(crate.x > 495.9);
    expect_true(crate.x < 496);
    expect_true(crate.y > 6);
    expect_true(crate.y < 10);

    // Relative movement is in the entity's axes, and the floor is met as well as the walls.
    crate.pan = 90;
    crate.x = 0;
    crate.y = 0;
    expect(c_move(crate, vector(20, 0, 0), NULL, 0), 20);
    expect_near(crate.y, 20, 0.01);
    expect_near(c_move(crate, NULL, vector(0, 0, -200), 0), 84, 0.01);
    expect_near(crate.z, 16, 0.01);

    // The older form moves me, with the mode that MOVE_MODE holds: stopped by the wall, then through it.
    me = crate;
    crate.pan = 0;
    crate.x = 491;
    crate.y = 0;
    crate.z = 100;
    move_mode = 0;
    expect(ent_move(vector(10, 0, 0), vector(0, 0, 0)), 5 - 3 / 1024);
    expect(crate.x, 496 - 3 / 1024);
    move_mode = ignore_world;
    expect(ent_move(vector(10, 0, 0), vector(0, 0, 0)), 10);
    expect(crate.x, 506 - 3 / 1024);
    me = NULL;

    // Without a vector at all: an empty pointer.
    c_move(crate, NULL, NULL, 0);
    sys_exit(NULL);
}
