// Typing into a growable string keeps the text it has, and the string grows as far as the typing goes.
//@ at 3 type a
//@ at 5 type "bc\r"
//@ at 10 type "xyz\r"
//@ at 15 type q
#include "expect.h"

void main() {
    STRING* sized_then_copied = str_create("#40");
    str_cpy(sized_then_copied, "init");
    expect(inkey(sized_then_copied), 13);
    expect_str(sized_then_copied, "initabc");

    STRING* empty = str_create("");
    expect(inkey(empty), 13);
    expect_str(empty, "xyz");

    STRING* short_text = str_create("init");
    expect(inchar(short_text), 'q');
    expect(str_to_asc(short_text), 'q');
    sys_exit(NULL);
}
