// Prototypes without a body: bound through api.def, or else to a stand-in that complains once. A function pointer
// is the program's own, and starts out null.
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
    sys_exit(NULL);
}
