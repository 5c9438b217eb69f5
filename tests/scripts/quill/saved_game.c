// A saved game brings back the globals that take part, and a waiting function with its frame, also in another process.
//@ write first_run.txt yes
//@ log game written
//@ log resumed
//@ again
//@ delete first_run.txt
//@ no-log game written
//@ log resumed
#include "expect.h"

var score = 0;
var score_n = 0;
short table[5];
int loads_n = 0;
int counter_n = 0;

void count() {
    int counter;
    for (counter = 0; counter < 1000; counter++) {
        counter_n = counter;
        wait(1);
    }
}

void on_load_event() { loads_n++; }

void check() {
    while (loads_n == 0) wait(1);
    wait(1);
    expect(score, 10);
    expect(score_n, 99);
    expect(table[0] + table[4], 3);
    expect_near(counter_n, 22, 2);
    diag("\nresumed");
    sys_exit(NULL);
}

void main() {
    if (file_load("first_run.txt", NULL, NULL) != NULL) {
        count();
        check();
        score = 10;
        score_n = 10;
        table[0] = 1;
        table[4] = 2;
        wait(20);
        game_save("test", 1, SV_ALL);
        wait(1);
        if (loads_n > 0) return;
        diag("\ngame written");
        wait(20);
    }
    score = 99;
    score_n = 99;
    table[0] = table[4] = 99;
    counter_n = -1;
    game_load("test", 1);
}
