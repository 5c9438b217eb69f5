// Terrain entities, from files and made by the script, and level_mark.
//@ fixture slope.hmp
//@ fixture cube.mdl
//@ box ok Invalid arguments in main
include <expect.wdl>;

var used;

action grows { my.scale_z = 2; }

function main() {
    level_load(NULL);
    you = ent_create("slope.hmp", vector(1000, 0, 0), grows);
    expect(ent_type(you), 4);
    expect(ent_status(you, 16), 16);
    expect(ent_status(you, 2), 99);
    expect(ent_status(you, 0), 10000);
    expect_near(you.max_z, 99, 0.1);
    expect(ent_nextvertex(you, vector(505, 495, 0)), 1);
    expect(ent_nextvertex(you, vector(1495, -495, 0)), 10000);

    expect(ent_status(ent_createterrain(NULL, NULL, vector(5, 9, 10)), 3), 8);
    expect(ent_status(ent_createterrain(NULL, NULL, vector(7, 3, 10)), 3), 2);
    // A grid of one row is refused, and the game goes on.
    expect_true(ent_createterrain(NULL, NULL, vector(5, 1, 10)) == NULL);

    used = nexus;
    level_mark();
    you = ent_create("cube.mdl", NULL, NULL);
    expect_true(nexus > used);
    level_free();
    expect(nexus, used);
    expect(ent_type(you), 0);
    wait(1);
    expect(ent_vertices(ent_create("cube.mdl", NULL, NULL)), 24);
    sys_exit(NULL);
}
