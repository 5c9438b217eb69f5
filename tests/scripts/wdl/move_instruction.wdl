// The MOVE instruction moves its entity with collision, gliding, and gives `me` back.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* crate;
entity* other;
var ahead[3] = 10, 0, 0;
var aside[3] = 0, 5, 0;
var diagonal[3] = 10, 10, 0;

function main() {
    level_load("room.wmb");
    wait(1);
    crate = ent_create("cube.mdl", vector(400, 0, 100), NULL);
    other = ent_create("cube.mdl", vector(-400, 0, 100), NULL);
    crate.pan = 90;
    me = other;
    // The relative way turns with the entity, the absolute one does not.
    move crate, ahead, aside;
    expect_vec(crate.x, vector(400, 15, 100), 0.01);
    expect_true(me == other);

    // Against the wall at x = 512, at 45 degrees, it glides along it.
    crate.pan = 0;
    crate.x = 490;
    crate.y = 0;
    move crate, nullvector, diagonal;
    expect_true(crate.x > 495.9);
    expect_true(crate.x < 496);
    expect_true(crate.y > 6);
    expect_true(me == other);
    sys_exit(NULL);
}
