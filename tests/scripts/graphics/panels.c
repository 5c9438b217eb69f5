// Panels and texts on the screen, as a capture of the screen shows them.
//@ video
//@ pixel shot.png 20 20 255 0 0
//@ pixel shot.png 65 15 0 255 0
//@ pixel shot.png 80 30 0 255 0
//@ pixel shot.png 100 50 0 0 255
#include "expect.h"

BMAP* red_map = "#32x32x32";
BMAP* green_map = "#32x32x32";
BMAP* blue_map = "#32x32x32";
var number = 12345;

PANEL* back = { pos_x = 10; pos_y = 10; bmap = red_map; flags = SHOW; }
PANEL* first = { pos_x = 60; pos_y = 10; bmap = green_map; flags = SHOW; }
PANEL* second = { pos_x = 70; pos_y = 20; bmap = blue_map; flags = SHOW; }
PANEL* counter = { pos_x = 10; pos_y = 100; digits(0, 0, 4, *, 1, number); flags = SHOW; }
TEXT* nines = { pos_x = 10; pos_y = 120; string("9999"); flags = SHOW; }
// A format that does not fit a number is shown as it stands.
PANEL* misformatted = { pos_x = 10; pos_y = 140; digits(0, 0, "%s%n", *, 1, number); flags = SHOW; }
TEXT* literal = { pos_x = 10; pos_y = 160; string("%s%n"); flags = SHOW; }

void paint(BMAP* bitmap, var blue, var green, var red) {
    bmap_fill(bitmap, vector(blue, green, red), 100);
}

// How many pixels of two blocks of the capture differ, and how many of the first are lit.
var differing = 0;
var lit = 0;
void compare(BMAP* shot, var x1, var y1, var x2, var y2, var width, var height) {
    bmap_lock(shot, 0);
    var x, y;
    for (y = 0; y < height; y++) {
        for (x = 0; x < width; x++) {
            long a = pixel_for_bmap(shot, x1 + x, y1 + y) & 0xFFFFFF;
            long b = pixel_for_bmap(shot, x2 + x, y2 + y) & 0xFFFFFF;
            if (a != b) differing++;
            if (a != 0) lit++;
        }
    }
    bmap_unlock(shot);
}

void main() {
    wait(1);
    paint(red_map, 0, 0, 255);
    paint(green_map, 0, 255, 0);
    paint(blue_map, 255, 0, 0);
    wait(1);
    BMAP* shot = bmap_createblack(screen_size.x, screen_size.y, 32);
    bmap_for_screen(shot, 1, 0);
    file_for_screen("shot.png", -1);
    wait(1);
    compare(shot, 10, 100, 10, 120, 30, 9);
    expect(differing, 0);
    expect_true(lit > 20);
    compare(shot, 10, 140, 10, 160, 30, 9);
    expect(differing, 0);
    expect_true(lit > 40);
    sys_exit(NULL);
}
