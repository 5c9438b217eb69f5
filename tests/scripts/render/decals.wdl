// Decals on entities: what carries them, and that they go with their entity.
//@ video
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* cube;
entity* other;

function main() {
    level_load(NULL);
    wait(1);
    cube = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    other = ent_create("cube.mdl", vector(200, 0, 0), NULL);
    wait(1);

    expect_true(c_trace(vector(0, 0, 100), vector(0, 0, -100), 0) > 0);
    expect_near(target.z, 16, 0.1);
    expect_true(ent_decal(cube, NULL, 8, 0) != NULL);
    expect_true(ent_decal(cube, NULL, 0, 30) != NULL);  // as wide as the white bitmap
    expect(num_particles, 2);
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
