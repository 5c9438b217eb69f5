// The instructions SAVE_INFO and LOAD_INFO keep the info variables and strings, SAVE and LOAD all the rest.
//@ log Save_info(slot,1)
//@ log Save(slot,2)
//@ log Load_info(slot,1)
//@ log Load(slot,2)
//@ log .. not found
include <expect.wdl>;

var score = 5;
var_info difficulty = 2;
string slot = "slot";

function loaded() {
    expect(score, 5);
    expect(difficulty, 9);
    expect(game_load("slot", 7), 0);
    sys_exit(NULL);
}

function main() {
    on_load = loaded;
    save_info(slot, 1);
    save(slot, 2);
    expect(result, 1);
    score = 0;
    difficulty = 0;
    load_info(slot, 1);
    expect(difficulty, 2);
    expect(score, 0);

    difficulty = 9;
    load(slot, 2);
    expect(score, 0);
}
