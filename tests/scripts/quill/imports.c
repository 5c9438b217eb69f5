// Prototypes without a body: bound through api.def, or else to a stand-in that complains once. A function pointer
// is the program's own, and starts out null; like a data pointer, it stays out of a saved game, as a member of a
// structure that holds a function does, while the numbers beside it come back.
//@ write api.def "Tick;kernel32.dll!GetTickCount\nsprintf;msvcrt.dll!sprintf\nlost;kernel32.dll!NoSuchExport"
//@ log lost: function not found
//@ log unknown: function not found
//@ no-log combine: function not found
//@ box ok Empty prototype called in caller
//@ box ok printf: 100% of 3
#include "expect.h"

long __stdcall Tick();
long lost();
long __stdcall unknown(long a, long b);
long (*combine)(long a, long b);

typedef struct {
    var count;
    long op(long a, long b);
    var weight;
} STEP;

STEP steps[2];

long add(long a, long b) { return a + b; }

long caller() { return unknown(1, 2) + 5; }

void main() {
    expect_true(Tick() != 0);
    expect(caller(), 5);
    expect(caller() + lost(), 5);
    printf("100%% of %d", 3);
    expect_true(combine == NULL);
    combine = add;
    expect(combine(2, 3), 5);

    steps[1].op = add;
    steps[1].count = 4;
    steps[1].weight = 6;
    expect(game_save("functions", 1, SV_ALL), 1);
    combine = NULL;
    steps[1].op = NULL;
    steps[1].count = steps[1].weight = 0;
    expect(game_load("functions", 1), 1);
    expect_true(combine == NULL);
    expect_true(steps[1].op == NULL);
    expect(steps[1].count, 4);
    expect(steps[1].weight, 6);
    sys_exit(NULL);
}
