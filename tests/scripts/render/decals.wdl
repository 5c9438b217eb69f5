// Decals on entities: what carries them, and that they go with their entity.
//@ video
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* cube;
entity* other;
var first;
var second;

function main() {
    level_load(NULL);
    wait(1);
    cube = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    other = ent_create("cube.mdl", vector(200, 0, 0), NULL);
    wait(1);

    expect_true(c_trace(vector(0, 0, 100), vector(0, 0, -100), 0) > 0);
    expect_near(target.z, 16, 0.1);
    first = ent_decal(cube, NULL, 8, 0);
    second = ent_decal(cube, NULL, 0, 30);  // as wide as the white bitmap
    expect_true(first != NULL && second != NULL);
    expect(num_particles, 2);
    // An entity's decals in the order they were laid; numbers below 1 give the first.
    expect_true(ent_getdecal(cube, 0, 1) == first);
    expect_true(ent_getdecal(cube, 0, 0) == first);
    expect_true(ent_getdecal(cube, 0, 2) == second);
    expect_true(ent_getdecal(cube, 0, 3) == NULL);
    expect_true(ent_getdecal(other, 0, 1) == NULL);
    expect_true(ent_decal(ent_create(NULL, nullvector, NULL), NULL, 8, 0) == NULL);

    freeze_mode = 1;
    expect_true(ent_decal(other, NULL, 8, 0) == NULL);
    freeze_mode = 0;

    // Removing the entity ends its decals, whose records are free again in the next frame.
    expect_true(ent_decal(other, NULL, 8, 0) != NULL);
    ent_remove(cube);
    wait(2);
    expect(num_particles, 1);
    ent_remove(other);
    wait(2);
    expect(num_particles, 0);

    diag("\ndone");
    sys_exit(NULL);
}
