// A key held when text input starts no longer counts as held while the text is typed, so the game does not go on
// reacting to it; after the input it counts again.
//@ at 3 press W
//@ at 12 tap Enter
//@ at 16 release W
//@ log Mouse found
#include "expect.h"

STRING* typed = "#20";
var while_typing = -1;

void watch() {
    wait(3);
    while_typing = key_w;
}

void main() {
    while (key_w == 0) wait(1);
    watch();
    inkey(typed);
    expect(while_typing, 0);
    wait(1);
    expect(key_w, 1);
    sys_exit(NULL);
}
