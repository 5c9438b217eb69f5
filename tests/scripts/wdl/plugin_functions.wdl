// Functions that a plugin supplies.
//@ plugin adder
//@ box ok Error E1513: Crash in first_of
include <expect.wdl>;

dllfunction add4(a, b, c, d);
dllfunction subtract(a, b);
dllfunction first_of(&values);

var pair[2] = 3, 4;

function main() {
    expect(add4(1, 2, 3, 4), 10);
    expect(subtract(subtract(9, 1), 2), 6);
    expect(first_of(pair[1]), 4);
    expect(first_of(NULL), 0);
    sys_exit(NULL);
}
