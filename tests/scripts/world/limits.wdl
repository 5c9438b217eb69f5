// What goes wrong with entities, and how each is reported.
//@ fixture cube.mdl
//@ box ok main - no level!
//@ box ok MISSING.MDL: Can't open file
//@ box ok Invalid arguments in main
//@ box ok Invalid arguments in main
//@ box ok Invalid arguments in main
//@ box ok Empty pointer in main
//@ box ok Not enough entities reserved (2)
//@ log game goes on
//@ no-log Program aborted
include <expect.wdl>;

string text = "no entity";
var removed;
entity* kept;  // the removal clears it

function sparkle() { my.lifespan = 0; }

function main() {
    expect_true(ent_create("cube.mdl", NULL, NULL) == NULL);
    max_entities = 2;
    level_load(NULL);
    you = ent_create("missing.mdl", NULL, NULL);
    expect_true(you != NULL && ent_type(you) == 0);
    expect(ent_remove(text), 0);
    expect(effect(NULL, 3, nullvector, nullvector), 0);
    expect(effect_local(NULL, 3, nullvector, nullvector) + num_particles, 0);
    expect(effect(sparkle, 3, NULL, nullvector), 0);

    // A particle's LIFESPAN lies where an entity has the name of its model.
    you = ent_create("cube.mdl", NULL, NULL);
    you.lifespan = -10000;
    wait(1);
    expect(ent_type(you), 5);

    // A full pool is reported once; later creations only fail.
    expect_true(ent_create("cube.mdl", NULL, NULL) == NULL);
    expect_true(ent_create("cube.mdl", NULL, NULL) == NULL);

    // A second removal in the same frame does nothing, and the record is free again in the next.
    removed = you;
    expect(ent_remove(removed), 1);
    expect(ent_remove(removed), 0);
    wait(1);
    expect(ent_remove(removed), 0);

    // Through a pointer, which the first removal clears, the second removes nothing, quietly.
    kept = ent_create("cube.mdl", NULL, NULL);
    expect(ent_remove(kept), 1);
    expect_true(kept == NULL);
    expect(ent_remove(kept), 0);
    wait(1);
    expect_true(ent_create("cube.mdl", NULL, NULL) != NULL);
    diag("\ngame goes on");
    sys_exit(NULL);
}
