// A mover that starts inside an obstacle's box. The contact lies amid the mover's faces that are inside the obstacle,
// and takes the normal of the obstacle's face nearest to it; a contact whose normal looks along the movement is no hit.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* mover;
entity* obstacle;

function main() {
    level_load("room.wmb");
    wait(1);
    obstacle = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    mover = ent_create("cube.mdl", vector(-11, 0, 100), NULL);

    // Its centre 5 units inside the obstacle's face: the contact lies at x = -3.4, nearer the face at -16 than the one
    // at 16, so the mover is held going further in and is let out going back.
    expect(c_move(mover, nullvector, vector(50, 0, 0), 0), 0);
    expect_true(you == obstacle);
    expect_vec(normal, vector(-1, 0, 0), 0.001);
    expect(mover.x, -11);
    expect(c_move(mover, nullvector, vector(-50, 0, 0), 0), 50);
    expect_true(you == NULL);

    // Its centre 5 units from the obstacle's: the contact lies at x = 0.2, past the middle, so the other face is
    // nearest. Now the mover goes through ahead, and is held going back.
    mover.x = -5;
    expect(c_move(mover, nullvector, vector(50, 0, 0), 0), 50);
    expect_true(you == NULL);
    mover.x = -5;
    expect(c_move(mover, nullvector, vector(-50, 0, 0), 0), 0);
    expect_true(you == obstacle);
    expect_vec(normal, vector(1, 0, 0), 0.001);
    sys_exit(NULL);
}
