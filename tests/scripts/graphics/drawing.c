// Drawing at once: a panel painted into a bitmap, that bitmap as a half transparent quad, a line that fades in from
// the black of no colour, a text, and a rectangle that the script clears through the device itself.
//@ video
//@ pixel drawn.png 20 20 127 127 127 6
//@ pixel drawn.png 60 60 0 0 0
//@ area drawn.png 190 10 9 1 all 255 255 0 40
//@ pixel drawn.png 150 10 128 128 0 40
//@ pixel drawn.png 100 12 0 0 0
//@ area drawn.png 300 10 40 30 some 255 255 255
//@ area drawn.png 400 10 20 20 all 0 255 0 0
//@ pixel drawn.png 421 10 0 0 0
//@ fixture cube.mdl
#include "expect.h"

#define CLEAR_SLOT 43
#define CLEAR_TARGET 1

long __stdcall device_clear(void* device, long count, long* rects, long flags, long color, float z, long stencil);

BMAP* white_map = "#32x32x32";
PANEL* painter = { bmap = white_map; flags = SHOW; }

void main() {
    wait(1);
    BMAP* canvas = bmap_createblack(64, 64, 24);
    bmap_fill(white_map, vector(255, 255, 255), 100);
    painter.target_map = canvas;
    wait(2);
    expect(draw_quad(canvas, vector(10, 10, 0), NULL, vector(40, 40, 0), NULL, NULL, 50, 0), 1);
    expect(draw_quad(NULL, vector(60, 60, 0), NULL, NULL, NULL, NULL, 100, 0), 1);
    draw_line(vector(100, 10, 0), NULL, 100);
    draw_line(vector(200, 10, 0), vector(0, 255, 255), 100);
    draw_textmode("Arial", 1, 20, 100);
    draw_text("Tesmar", 300, 10, vector(255, 255, 255));
    expect_true(draw_obj(painter) == 1);
    expect(draw_obj(ent_createlayer("cube.mdl", 0, 1)), 1);

    void* device = draw_begin();
    expect_true(device != NULL && device == pd3ddev);
    long* methods = (long*)((long*)device)[0];
    device_clear = (void*)methods[CLEAR_SLOT];
    long rect[4];
    rect[0] = 400;
    rect[1] = 10;
    rect[2] = 420;
    rect[3] = 30;
    expect(device_clear(device, 1, rect, CLEAR_TARGET, 0xFF00FF00, 0, 0), 0);
    file_for_screen("drawn.png", -1);
    wait(1);
    sys_exit(NULL);
}
