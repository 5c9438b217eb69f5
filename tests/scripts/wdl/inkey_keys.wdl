// A key held when a text input begins does not count as held while the input lasts.
//@ at 2 press A
//@ at 8 type hi
//@ at 9 tap Enter
include <expect.wdl>;

string line[16];
var held_during_input = -1;

function look_at_a() {
    wait(2);
    held_during_input = key_a;
}

function main() {
    while (key_a == 0) { wait(1); }
    look_at_a();
    inkey(line);
    expect(result, 13);
    expect_str(line, "hi");
    expect(held_during_input, 0);
    sys_exit(NULL);
}
