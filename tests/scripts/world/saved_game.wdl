// A game is saved, everything is changed, and the game is loaded: first into the same level, then from another.
//@ fixture yard.wmb
//@ fixture room.wmb
//@ fixture door.wmb
//@ fixture cube.mdl
//@ fixture walker.mdl
//@ file game3.SAV exists
//@ log game_load
include <expect.wdl>;

var score = 1;
var_nsave loads;
var place[3];
string greeting = "hello";
entity* walker;
entity* ground;
material shiny { power = 3; }

action guard {
    while (1) {
        my.skill2 += 1;
        wait(1);
    }
}

function bump() { score += 1; }

function check() {
    expect_str(level_name, "yard.wmb");
    expect(score, 42);
    expect_str(greeting, "saved");
    expect(shiny.power, 9);
    expect(sun_light, 77);

    expect_vec(walker.x, vector(10, 20, 30), 0);
    expect(walker.max_z, 99);
    expect(ent_frames(walker), 5);
    expect_true(walker.material == shiny && walker.event == bump && walker.parent == ent_for_name("crate"));
    expect(ent_status(ground, 2), 4);

    you = ent_for_name("guard");
    expect(you.skill1, 8);
    expect_str(you.string1, "halt");
    path_getnode(you, 1, place, NULL);
    expect(place.x, -5);
    expect_true(ent_for_name("knob") != NULL && ent_next(NULL) == ground);
    you = ent_for_name("knob");
    expect_true(you.parent == ent_for_name("door"));
}

function spoil() {
    score = 0;
    sun_light = 0;
    shiny.power = 0;
    str_cpy(greeting, "lost");
    path_setnode(ent_for_name("guard"), 1, nullvector, NULL);
    ent_remove(walker);
    wait(1);
    // A static entity now holds the record that the walker needs.
    you = ent_create("cube.mdl", NULL, NULL);
    you.dynamic = off;
    if (loads == 1) { level_load("room.wmb"); }
    game_load("game", 3);
}

function count_load() { loads += 1; }

// This task is saved while it waits, so it goes on from there after each load.
function carry_on() {
    var steps;
    wait(2);
    if (loads > 0) {
        check();
        steps = you.skill2;
        wait(3);
        you = ent_for_name("guard");
        expect(you.skill2, steps + 3);
    }
    if (loads == 2) { sys_exit(NULL); }
    spoil();
}

function main() {
    on_load = count_load;
    level_load("yard.wmb");
    walker = ent_create("walker.mdl", vector(10, 20, 30), NULL);
    ground = ent_createterrain(NULL, NULL, vector(5, 5, 10));
    wait(1);
    walker.max_z = 99;
    walker.material = shiny;
    walker.event = bump;
    walker.parent = ent_for_name("crate");
    you = ent_for_name("guard");
    you.skill1 += 1;
    path_setnode(you, 1, vector(-5, 0, 0), NULL);
    score = 42;
    sun_light = 77;
    shiny.power = 9;
    str_cpy(greeting, "saved");
    carry_on();
    expect(game_save("game", 3, sv_all - sv_info), 1);
}
