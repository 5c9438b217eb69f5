// Movements with vectors that are zero or vast, and a refused vector.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ box ok Empty pointer
include <expect.wdl>;

entity* crate;

function main() {
    level_load("room.wmb");
    wait(1);
    crate = ent_create("cube.mdl", vector(0, 0, 100), NULL);

    // No movement at all: nothing moves, and MY_SPEED says so.
    expect(c_move(crate, nullvector, nullvector, GLIDE), 0);
    expect_vec(my_speed, nullvector, 0);
    expect_vec(crate.x, vector(0, 0, 100), 0);
    // A vast one ends at the wall all the same.
    expect_near(c_move(crate, NULL, vector(1000000, 0, 0), 0), 496 - 3 / 1024, 0.002);
    expect_near(crate.x, 496, 0.01);
    expect_near(c_move(crate, NULL, vector(-1000000, -1000000, -1000000), GLIDE), 496 + 496 * 1.7, 500);
    expect_true(crate.x > -497 && crate.y > -497 && crate.z > 15);

    // An empty pointer in place of the angles is refused with an error.
    c_rotate(crate, NULL, 0);
    sys_exit(NULL);
}
