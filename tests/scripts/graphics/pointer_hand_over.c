// A bitmap that has been the system's cursor for a while, with mouse_sync, and is drawn by the engine again: the
// pointer and a panel that shows the same bitmap keep their picture, whether the bitmap was made black in 16, 24 or 32
// bits and painted, or read from a file.
//@ desktop
//@ video
//@ fixture picture.bmp
//@ no-log W1553
//@ pixel shot_24.png 108 108 255 255 0
//@ pixel shot_24.png 108 308 255 255 0
//@ pixel shot_32.png 208 108 255 255 0
//@ pixel shot_32.png 208 308 255 255 0
//@ pixel shot_16.png 408 108 255 255 0
//@ pixel shot_16.png 408 308 255 255 0
//@ pixel shot_file.png 302 102 255 0 0
//@ pixel shot_file.png 302 302 255 0 0
//@ pixel shot_file.png 320 302 0 255 0
//@ pixel shot_file.png 320 102 0 255 0
#include "expect.h"

BMAP* black16;
BMAP* black24;
BMAP* black32;
BMAP* picture;

PANEL* panel24 = { pos_x = 100; pos_y = 100; flags = SHOW; }
PANEL* panel32 = { pos_x = 200; pos_y = 100; flags = SHOW; }
PANEL* panel16 = { pos_x = 400; pos_y = 100; flags = SHOW; }
PANEL* panel_file = { pos_x = 300; pos_y = 100; flags = SHOW; }

long pixel_of(BMAP* bitmap, var x, var y) {
    bmap_lock(bitmap, 0);
    long pixel = pixel_for_bmap(bitmap, x, y);
    bmap_unlock(bitmap);
    return pixel;
}

void expect_yellow(BMAP* bitmap) {
    COLOR color;
    var alpha;
    pixel_to_vec(color, alpha, bmap_format(bitmap), pixel_of(bitmap, 8, 8));
    expect_vec(color, vector(0, 255, 255), 8);
}

// Hands the bitmap to the system for some frames as the pointer at px, 300, takes it back and takes a screenshot.
#define HAND_OVER(map, px, shot) mouse_map = map; mouse_pos.x = px; mouse_pos.y = 300; wait(2); mouse_sync = 1; wait(4); mouse_sync = 0; wait(3); file_for_screen(shot, -1); wait(1)

void main() {
    mouse_mode = 1;
    wait(1);
    black16 = bmap_createblack(16, 16, 565);
    black24 = bmap_createblack(16, 16, 24);
    black32 = bmap_createblack(16, 16, 32);
    picture = bmap_create("picture.bmp");
    bmap_fill(black16, vector(0, 255, 255), 100);
    bmap_fill(black24, vector(0, 255, 255), 100);
    bmap_fill(black32, vector(0, 255, 255), 100);
    panel16.bmap = black16;
    panel24.bmap = black24;
    panel32.bmap = black32;
    panel_file.bmap = picture;
    wait(2);

    HAND_OVER(black24, 100, "shot_24.png");
    expect_yellow(black24);
    HAND_OVER(black32, 200, "shot_32.png");
    expect_yellow(black32);
    HAND_OVER(black16, 400, "shot_16.png");
    expect_yellow(black16);
    HAND_OVER(picture, 300, "shot_file.png");
    sys_exit(NULL);
}
