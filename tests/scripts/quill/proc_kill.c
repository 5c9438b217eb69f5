// proc_kill takes a function as readily as a mode: the name of a function passes its address, not that address as a
// number, so the tasks of that function end and no others.
//@ fixture cube.mdl
#include "expect.h"

int ticks[5];

typedef struct {
    void run(int slot);
} JOB;
JOB job;

void ticker(int slot) {
    while (1) {
        ticks[slot]++;
        wait(1);
    }
}

void single() {
    proc_kill(4);
    while (1) wait(1);
}

// A negative mode is no function's address: -1 has all the bits, among them that of the running function.
void single_by_bits() {
    proc_kill(-1);
    while (1) wait(1);
}

void walk() {
    while (1) {
        my.x += 1;
        wait(1);
    }
}

void main() {
    ticker(0);
    ticker(1);
    wait(1);
    expect(proc_status(ticker), 2);
    proc_kill(ticker);
    int before = ticks[0] + ticks[1];
    wait(2);
    expect(ticks[0] + ticks[1], before);
    expect(proc_status(ticker), 0);

    // The address survives a `var` on its way.
    var handle = ticker;
    ticker(2);
    single();
    proc_kill(handle);
    before = ticks[2];
    wait(2);
    expect(ticks[2], before);
    expect(proc_status(single), 1);

    single();
    single();
    expect(proc_status(single), 1);
    single_by_bits();
    single_by_bits();
    expect(proc_status(single_by_bits), 1);

    // So does a member that points to the function.
    job.run = ticker;
    ticker(4);
    proc_kill(job.run);
    before = ticks[4];
    wait(2);
    expect(ticks[4], before);

    level_load(NULL);
    wait(2);
    ENTITY* walker = ent_create("cube.mdl", _vec(0, 0, 0), walk);
    ticker(3);
    wait(2);
    var x = walker.x;
    expect_true(x > 0);
    before = ticks[3];
    my = walker;
    proc_kill(1);
    my = NULL;
    wait(2);
    expect(walker.x, x);
    expect(ticks[3], before + 2);

    proc_kill(16);
    wait(1);
    expect(proc_status(ticker) + proc_status(single), 0);
    sys_exit(NULL);
}
