// The empty strings that a text makes for its slots take whatever a script copies or appends into them, however long.
#include "expect.h"

TEXT* defined = { strings = 3; string("given"); }

STRING* long_text = "a line of text that is longer than the room an empty string starts with";

void main() {
    TEXT* made = txt_create(2, 1);
    str_cpy(txt_str(made, 0), "first line");
    expect_str(txt_str(made, 0), "first line");
    str_cat(txt_str(made, 1), "second");
    str_cat(txt_str(made, 1), " line");
    expect_str(txt_str(made, 1), "second line");
    str_cpy(txt_str(made, 0), long_text);
    expect_str(txt_str(made, 0), long_text);

    expect_str(txt_str(defined, 0), "given");
    str_cpy(txt_str(defined, 2), long_text);
    expect_str(txt_str(defined, 2), long_text);

    // A slot that txt_addstring adds holds a copy that a longer text may replace.
    expect(txt_addstring(made, NULL), 3);
    expect(txt_addstring(made, "ab"), 4);
    str_cpy(txt_str(made, 2), "third line");
    str_cat(txt_str(made, 3), "cdef");
    expect_str(txt_str(made, 2), "third line");
    expect_str(txt_str(made, 3), "abcdef");
    sys_exit(NULL);
}
