// A model file as the level, and what the script functions tell about a model.
//@ fixture cube.mdl
//@ log LevelInit at
//@ log 1 entities 1 cameras 0 lights 0 sounds 0 paths
//@ log LevelReady at
include <expect.wdl>;

function main() {
    expect(ent_type(NULL), 0);
    level_load("cube.mdl");
    my = ent_next(NULL);
    expect_true(ent_next(my) == NULL);
    expect_true(ent_for_file("CUBE.mdl") == my);
    expect_str(level_name, "cube.mdl");
    expect(ent_type(NULL), 1);
    expect(ent_type(my), 5);
    expect(ent_vertices(my), 24);
    expect(ent_status(my, 4), 12);
    expect(ent_status(my, 8), 1);
    expect(ent_status(my, 11), 0);
    expect_vec(my.min_x, vector(-16, -16, -16), 0);
    expect_vec(my.max_x, vector(16, 16, 16), 0);
    expect_true(my.polygon == on && my.narrow == on && my.fat == on && my.dynamic == off);

    // A figure's hull is of one size class and leaves out half of what sticks out far; with polygon collision for all,
    // an entity created then has the scaled box itself as its hull, and both classes.
    you = ent_create("cube.mdl", NULL, NULL);
    you.scale_x = 2;
    wait(1);
    expect_true(you.max_x == 20 && you.narrow == on && you.fat == off);
    enable_polycollision = 2;
    you = ent_create("cube.mdl", NULL, NULL);
    you.scale_x = 2;
    wait(1);
    expect_vec(you.max_x, vector(32, 16, 16), 0);
    expect_true(you.min_x == -32 && you.narrow == on && you.fat == on);
    sys_exit(NULL);
}
