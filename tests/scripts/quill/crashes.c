// A fault ends one call, is reported with its function's name, and leaves everything else running.
//@ box ok Crash in main
//@ box ok Crash in descend
//@ box ok Crash in divide_startup
#include "expect.h"

int zero = 0;
int runs = 0;

void descend() { descend(); }

void recurse_startup() { descend(); }

void divide_startup() {
    runs++;
    wait(1);
    runs = 1 / zero;
    fail("went on after the division");
}

void check_startup() {
    wait(3);
    expect(runs, 1);
    expect(1.5 + runs, 2.5);
    sys_exit(NULL);
}

void main() {
    int* nowhere = NULL;
    *nowhere = 1;
    fail("went on after the store");
}
