// What removing an entity, and loading a game, do to actions and pointers.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var score;
string title = "before";
entity* enemy;

action count_frames {
    var frames;
    while (1) {
        frames += 1;
        my.skill1 = frames;
        wait(1);
    }
}

function remove_enemy() {
    ent_remove(enemy);
}

function main() {
    level_load("room.wmb");
    enemy = ent_create("cube.mdl", nullvector, count_frames);
    wait(2);
    score = enemy.skill1;
    enemy.skill100 = 7;
    str_cpy(title, "saved");
    _save();

    wait(3);
    you = enemy;
    remove_enemy();
    expect_true(enemy == NULL && you == NULL);
    expect(proc_status(count_frames), 0);
    score = 0;
    str_cpy(title, "later");

    _load();
    expect_str(title, "saved");
    expect(enemy.skill100, 7);
    expect_true(score >= 2 && enemy.skill1 == score);
    expect(proc_status(count_frames), 1);
    wait(2);
    expect(enemy.skill1, score + 2);
    sys_exit(NULL);
}
