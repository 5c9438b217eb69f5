// The BSP engine's boxes do not turn: an obstacle that is turned at all is met by the box that holds it at any
// angle, its bounding radius on every side. A cube of 32 has the radius 16 x 1.414 + 1 = 23.624, a block of 128 by 32
// the radius 64 x 1.414 + 1 = 91.496; a mover of 32 stops 16 and 1/32 before the box.
//@ fixture rooms.wmb
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* obstacle;
entity* mover;
var stop;

// How far a NARROW cube from (100, -100, 100) gets along x toward the obstacle at (300, -100, 100).
function stop_along_x(turn_pan, turn_tilt, turn_roll) {
    vec_set(obstacle.pan, vector(turn_pan, turn_tilt, turn_roll));
    mover = ent_create("cube.mdl", vector(100, -100, 100), NULL);
    mover.narrow = on;
    c_move(mover, vector(300, 0, 0), NULL, USE_AABB + IGNORE_PASSABLE);
    stop = mover.x;
    ent_remove(mover);
    return(stop);
}

function main() {
    level_load("rooms.wmb");
    wait(1);
    obstacle = ent_create("cube.mdl", vector(300, -100, 100), NULL);
    expect_near(stop_along_x(0, 0, 0), 300 - 16 - 16 - 1 / 32, 0.02);
    expect_near(stop_along_x(45, 0, 0), 300 - 23.624 - 16 - 1 / 32, 0.02);
    expect_near(stop_along_x(0, 0, 30), 300 - 23.624 - 16 - 1 / 32, 0.02);
    expect_near(stop_along_x(0, 10, 0), 300 - 23.624 - 16 - 1 / 32, 0.02);
    // A ray meets the same box.
    obstacle.pan = 45;
    expect_near(c_trace(vector(100, -100, 100), vector(400, -100, 100), USE_AABB), 200 - 23.624 - 1 / 32, 0.02);
    expect(you, obstacle);

    // A block of 128 by 32 has a square hull of 56, half of what sticks out beyond 16 left out; turned, it is met by
    // the radius of its whole length.
    obstacle.scale_x = 4;
    wait(1);
    expect_near(stop_along_x(0, 0, 0), 300 - 28 - 16 - 1 / 32, 0.02);
    expect_near(stop_along_x(90, 0, 0), 300 - 91.496 - 16 - 1 / 32, 0.02);
    diag("\ndone");
    sys_exit(NULL);
}
