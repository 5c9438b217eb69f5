// A game saved before any level leaves the level alone when loaded; a string that is gone, or a file that is not
// there, makes the load fail, and only the second is reported quietly below warn_level 3.
//@ fixture cube.mdl
//@ box ok Can't load strings1.SAV
//@ box ok Can't load nothing7.SAV
//@ log game_load nothing7.SAV.. not found
include <expect.wdl>;

var score = 1;
string* made;

function main() {
    expect(game_save("bare", 1, sv_all - sv_functions - sv_keys), 1);
    level_load(NULL);
    ent_create("cube.mdl", NULL, NULL);
    score = 5;
    expect(game_load("bare", 1), 1);
    expect(score, 1);
    expect_true(ent_next(NULL) != NULL);

    made = str_create("abc");
    str_cpy(made, "changed");
    expect(game_save("strings", 1, sv_strings), 1);
    str_remove(made);
    expect(game_load("strings", 1), 0);

    warn_level = 2;
    expect(game_load("nothing", 7), 0);
    warn_level = 3;
    expect(game_load("nothing", 7), 0);
    sys_exit(NULL);
}
