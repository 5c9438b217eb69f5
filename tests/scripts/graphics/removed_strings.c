// A removed STRING lets go of whatever held it: a number display shows what it shows without that string, and the
// fields of entities are emptied, long after the string's memory has gone to other strings.
//@ video
//@ fixture cube.mdl
#include "expect.h"

var number = 12345;
STRING* shown_text = "12345";
PANEL* by_definition = { pos_x = 10; pos_y = 100; digits(0, 0, "%s", *, 1, shown_text); flags = SHOW; }
PANEL* by_function;
BMAP* shot;

// The pixels of white ink in a strip of the screen, as the last capture showed it; the empty level is blue.
int lit(var x, var y, var width) {
    int count = 0;
    bmap_lock(shot, 0);
    var i, j;
    for (j = 0; j < 12; j++) {
        for (i = 0; i < width; i++) {
            if (((pixel_for_bmap(shot, x + i, y + j) >> 16) & 0xFF) > 128) count++;
        }
    }
    bmap_unlock(shot);
    return count;
}

// A function that waits lets its caller run on, so this is a macro.
#define CAPTURE wait(1); bmap_for_screen(shot, 1, 0); wait(2)

void main() {
    level_load(NULL);
    wait(1);
    shot = bmap_createblack(screen_size.x, screen_size.y, 32);
    STRING* format = str_create("%5.0f");
    by_function = pan_create("pos_x = 10; pos_y = 140; flags = SHOW;", 1);
    pan_setdigits(by_function, 0, 0, 0, format, NULL, 1, &number);
    CAPTURE;
    expect_true(lit(10, 100, 60) > 20);
    expect_true(lit(10, 140, 60) > 20);

    ENTITY* placed = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    ENTITY* layered = ent_createlayer("cube.mdl", 0, 1);
    STRING* names[3];
    int i;
    for (i = 0; i < 3; i++) names[i] = str_create("held");
    placed.string1 = names[0];
    layered.string2 = names[1];
    level_ent.string1 = names[2];

    str_remove(shown_text);
    str_remove(format);
    for (i = 0; i < 3; i++) str_remove(names[i]);
    for (i = 0; i < 200; i++) str_create("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    CAPTURE;
    // Without its string the display has nothing to show; without its format the number is shown as if it had been
    // given none, 12345.000.
    expect(lit(10, 100, 500), 0);
    expect_true(lit(10, 140, 100) > 20);
    expect(lit(110, 140, 400), 0);
    expect_true(placed.string1 == NULL);
    expect_true(layered.string2 == NULL);
    expect_true(level_ent.string1 == NULL);
    sys_exit(NULL);
}
