// A decal's mesh holds the triangles of the model that face the way it is laid, cut to its square.
//@ video
//@ fixture cube.mdl
//@ log done
#include "expect.h"

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    wait(1);

    expect_true(c_trace(vector(0, 0, 100), vector(0, 0, -100), 0) > 0);
    PARTICLE* top = ent_decal(cube, NULL, 8, 0);
    expect_true(top != NULL);
    expect_true(top->mesh != NULL);

    // A decal larger than the cube's side takes the whole face, though no wall beside it.
    PARTICLE* whole = ent_decal(cube, NULL, 64, 0);
    expect_true(whole->mesh != NULL);

    expect_true(c_trace(vector(100, 0, 0), vector(-100, 0, 0), 0) > 0);
    PARTICLE* side = ent_decal(cube, NULL, 8, 45);
    expect_true(side != NULL);
    expect_true(side->mesh != NULL);
    expect(num_particles, 3);

    diag("\ndone");
    sys_exit(NULL);
}
