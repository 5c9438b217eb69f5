// An action is a function like any other: it has `my`, reads the entity's record, and ends with its entity.
//@ fixture cube.mdl
#include "expect.h"

int steps = 0;
int global_steps = 0;

void outlive() {
    while (1) {
        global_steps++;
        proc_mode = PROC_GLOBAL;
        wait(1);
    }
}

void walk() {
    my.skill3 = 4;
    my.flags |= PASSABLE;
    outlive();
    while (1) {
        my.x += my.skill[2];
        steps++;
        wait(1);
    }
}

void main() {
    level_load(NULL);
    wait(2);
    ENTITY* walker = ent_create("cube.mdl", _vec(10, 20, 30), walk);
    wait(3);
    expect_vec(walker.x, _vec(10 + 4 * steps, 20, 30), 0);
    expect(walker.flags & PASSABLE, PASSABLE);
    expect_true(steps >= 3);

    int steps_at_removal = steps;
    ent_remove(walker);
    wait(3);
    expect(steps, steps_at_removal);
    expect(global_steps, steps + 3);
    sys_exit(NULL);
}
