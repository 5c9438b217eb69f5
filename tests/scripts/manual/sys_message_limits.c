// What sys_message can and cannot do: a held modifier stays down across frames until its UP name, a click's position
// counts from the window's outer corner, and a burst of keys longer than the key ring loses its first keys.
//@ desktop
//@ video
#include "expect.h"

STRING* typed = "";
STRING* burst = "";

void type_burst() {
    wait(2);
    sys_message(burst);
    sys_message("[enter]");
}

void main() {
    mouse_mode = 1;
    wait(3);
    sys_message("[Click 100 100]");
    wait(2);
    expect_true(mouse_cursor.x < 100);
    expect_true(mouse_cursor.y < 100);
    expect_true(mouse_cursor.x > 80);
    expect_true(mouse_cursor.y > 50);

    sys_message("[SHIFTDOWN]");
    wait(5);
    expect(key_shift, 1);
    sys_message("[SHIFTUP]");
    wait(2);
    expect(key_shift, 0);

    int i;
    for (i = 0; i < 1100; i++) str_cat(burst, "a");
    type_burst();
    inkey(typed);
    expect_true(str_len(typed) >= 1000);
    expect_true(str_len(typed) < 1100);
    sys_exit(NULL);
}
