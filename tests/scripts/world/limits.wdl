// What goes wrong with entities, and how each is reported.
//@ fixture cube.mdl
//@ box ok main - no level!
//@ box ok MISSING.MDL: Can't open file
//@ box ok Invalid arguments in main
//@ box ok Invalid arguments in main
//@ box ok Invalid arguments in main
//@ box ok Invalid arguments in main
//@ box ok Empty pointer in main
//@ box ok Not enough entities reserved (2)
//@ status 1
include <expect.wdl>;

string text = "no entity";

function sparkle() { my.lifespan = 0; }

function main() {
    expect_true(ent_create("cube.mdl", NULL, NULL) == NULL);
    max_entities = 2;
    level_load(NULL);
    you = ent_create("missing.mdl", NULL, NULL);
    expect_true(you != NULL && ent_type(you) == 0);
    expect(ent_remove(NULL), 0);
    expect(ent_remove(text), 0);
    expect(effect(NULL, 3, nullvector, nullvector), 0);
    expect(effect_local(NULL, 3, nullvector, nullvector) + num_particles, 0);
    expect(effect(sparkle, 3, NULL, nullvector), 0);

    // A particle's LIFESPAN lies where an entity has the name of its model.
    you = ent_create("cube.mdl", NULL, NULL);
    you.lifespan = -10000;
    wait(1);
    expect(ent_type(you), 5);

    ent_create("cube.mdl", NULL, NULL);
    fail("the engine went on");
}
