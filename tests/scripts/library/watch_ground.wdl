// The last line of the watch text: the ground under the watched entity, and what it has run into.
//@ fixture cube.mdl
include <expect.wdl>;

entity* floor;

function main() {
    level_load(NULL);
    floor = ent_create("cube.mdl", vector(0, 0, -200), NULL);
    watched = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    wait(2);
    expect_true(str_stri(WATCH_STR, "Gnd") > 0);
    expect(str_stri(WATCH_STR, "Touched"), 0);

    expect_true(c_move(watched, nullvector, vector(0, 0, -500), 0) > 0);
    expect(you, floor);
    wait(1);
    expect_true(str_stri(WATCH_STR, "Gnd Touched: ") > 0);
    // A contact is told once.
    wait(1);
    expect(str_stri(WATCH_STR, "Touched"), 0);

    // The entity does not find itself: with nothing below it there is no ground.
    watched = ent_create("cube.mdl", vector(5000, 0, 0), NULL);
    wait(2);
    expect_true(str_stri(WATCH_STR, "Pos ") > 0);
    expect(str_stri(WATCH_STR, "Gnd"), 0);
    sys_exit(NULL);
}
