// Changing the elements of panels and the strings of texts from a program.
//@ box ok Invalid array index in txt_str
//@ fixture tone.wav
#include "expect.h"

// Checks what the calls that change panels and texts return, first on a panel built from a
// definition, then on one filled at run time, and last on lists of strings. An element is
// addressed by its kind and its number within that kind. The steps build on one another: elements
// and strings added early are counted by later calls, so an extra one shifts the results expected
// after it.
BMAP* first_map = "#16x8x32";
BMAP* second_map = "#8x4x32";
BMAP* track_map = "#4x40x32";
var value = 5;
var other = 7;

PANEL* shown = {
    button(0, 0, first_map, first_map, first_map, NULL, NULL, NULL);
    button_toggle(20, 0, first_map, first_map, first_map, first_map, NULL, NULL, NULL);
    button_radio(40, 0, first_map, first_map, first_map, NULL, NULL, NULL);
    button_radio(60, 0, first_map, first_map, first_map, NULL, NULL, NULL);
    vslider(0, 30, 40, second_map, 0, 10, value);
    hslider(0, 80, -100, second_map, 0, 10, value);
}

void main() {
    // The size reaches from the panel's corner to the far edges of its buttons and sliders.
    expect(shown.size_x, 76);
    // The last button starts at x 60 and is 16 wide, giving 76; the hslider lies at y 80 with a
    // knob 4 high, giving 84.
    expect(shown.size_y, 84);

    // A plain button holds no state, so pressing it gives 0.
    expect(button_state(shown, 1, 1), 0);
    expect(button_state(shown, 2, 1), 1);
    expect(button_state(shown, 2, 0), 0);
    expect(button_state(shown, 3, 1), 1);
    expect(button_state(shown, 4, 1), 1);
    // Pressing radio button 4 has released button 3; -1 reads the state without setting it.
    expect(button_state(shown, 3, -1), 0);
    // Only four buttons exist, as sliders are not counted among them.
    expect(button_state(shown, 5, 1), 0);

    PANEL* empty = pan_create("pos_x = 5; layer = 3;", 2);
    expect(empty.pos_x, 5);
    expect(empty.size_x, 0);
    // Number 0 appends and returns the new number, an existing number replaces that element, and 4
    // is refused because only two exist.
    expect(pan_setdigits(empty, 0, 1, 2, "%3.0f", NULL, 1, &value), 1);
    expect(pan_setdigits(empty, 0, 1, 2, "%3.0f", NULL, 1, &value), 2);
    expect(pan_setdigits(empty, 2, 1, 2, "%5.1f", NULL, 1, &other), 2);
    expect(pan_setdigits(empty, 4, 1, 2, "%5.1f", NULL, 1, &other), 0);
    expect(digits_set(empty, 1, &other), 1);
    expect(pan_setvar(empty, 2, 1, &other), 0);

    // 2.1 is the off bitmap of the second button, which does not change its size.
    expect(pan_setbmap(shown, 3, 2.1, second_map), 1);
    expect(pan_setbmap(shown, 3, 2, second_map), 1);
    expect(pan_setbmap(shown, 1, 1, second_map), 0);
    expect(pan_setevent(shown, 3, 1.2, main), 1);
    expect(pan_setevent(shown, 4, 1, main), 0);
    expect(pan_setpos(shown, 3, 1, vector(100, 100, 0)), 1);
    expect(pan_setpos(shown, 3, 9, vector(100, 100, 0)), 0);
    // The first button is number 1 although two digits are there already.
    expect(pan_setbutton(empty, 0, 2, 0, 0, first_map, NULL, NULL, NULL, NULL, NULL, NULL), 1);
    expect(pan_setslider(empty, 0, 0, 0, track_map, second_map, 0, 1, &value), 1);
    expect(pan_setslider(empty, 0, 0, 0, NULL, second_map, 0, 1, &value), 0);
    expect(pan_setwindow(empty, 0, 0, 0, 4, 4, first_map, &value, &other), 1);
    expect(pan_setneedle(empty, 0, 0, 0, first_map, 2, 2, 90, 0, 10, &value), 1);
    // Removed objects leave no handle behind.
    PANEL* gone = pan_create("", 1);
    // The handle has to be taken while the panel still exists.
    var gone_handle = handle(gone);
    expect_true(ptr_for_handle(gone_handle) == gone);
    pan_remove(gone);
    expect_true(ptr_for_handle(gone_handle) == NULL);
    FONT* font = font_create("Arial#20");
    var font_handle = handle(font);
    expect_true(ptr_for_handle(font_handle) == font);
    font_remove(font);
    expect_true(ptr_for_handle(font_handle) == NULL);
    expect(ptr_remove(empty), 1);
    // A plain variable is no object to remove.
    expect(ptr_remove(&value), 0);
    expect(ptr_remove(snd_create("tone.wav")), 1);

    TEXT* list = txt_create(1, 1);
    expect(txt_addstring(list, "pear"), 2);
    expect(txt_addstring(list, "Apple"), 3);
    expect(txt_addstring(list, ""), 4);
    expect(txt_addstring(list, "banana"), 5);
    // Five strings count, the one from txt_create included; the two empty ones sort behind the
    // words.
    expect(txt_sort(list), 5);
    expect_str(txt_str(list, 0), "Apple");
    expect_str(txt_str(list, 1), "banana");
    expect_str(txt_str(list, 2), "pear");
    // Index 5 is one past the end, which also raises the box allowed above.
    expect_true(txt_str(list, 5) == NULL);
    expect(txt_setinvisible(list, -1), 1);
    expect(txt_setvisible(list, 1), 1);

    compatibility = 3;
    TEXT* filled = txt_create(5, 1);
    expect_str(txt_str(filled, 4), "");
    expect(filled.strings, 5);
    txt_remove(filled);
    sys_exit(NULL);
}
