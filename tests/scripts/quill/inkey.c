// Text input suspends its caller as wait does.
//@ at 3 type "Hi\r"
//@ at 20 type x
//@ log not kept waiting
//@ log Main loop
#include "expect.h"

STRING* line = "#20";

void second_startup() {
    inkey(line);
    diag("\nnot kept waiting");
}

void main() {
    int local = 5;
    expect(inkey(line), 13);
    expect_str(line, "Hi");
    expect(inchar(NULL), 'x');
    expect(inkey_active, 0);
    expect(local, 5);
    sys_exit(NULL);
}
