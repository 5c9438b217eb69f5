// Each simulated click moves the pointer to the other of two push buttons. The update that takes the press has to see
// the pointer where the click was made, so every click pushes the button under it and no other, at 60 and at 10
// frames a second, and on_mouse_left finds mouse_pos and mouse_cursor at the click.
//@ video
//@ desktop
//@ timeout 120
//@ log done
#include "expect.h"

var west = 0;
var east = 0;
var lefts = 0;
var misplaced = 0;
var aim = 0;
BMAP* face = "#160x80x32";
PANEL* pad;

void push_west(var number, PANEL* p) { west += 1; }
void push_east(var number, PANEL* p) { east += 1; }
void left_down()
{
    lefts += 1;
    // The client area starts a few pixels right of the window's corner that the click counts from.
    if (abs(mouse_pos.x - aim) > 20 || abs(mouse_cursor.x - aim) > 20) misplaced += 1;
}

void main()
{
    var i;
    var rate;
    var n;
    wait(2);
    bmap_fill(face, vector(200, 40, 40), 100);
    pad = pan_create("flags = SHOW;", 1);
    pan_setbutton(pad, 0, 0, 120, 120, face, face, face, NULL, push_west, NULL, NULL);
    pan_setbutton(pad, 0, 0, 420, 120, face, face, face, NULL, push_east, NULL, NULL);
    on_mouse_left = left_down;
    mouse_mode = 4;
    for (rate = 0; rate < 2; rate++) {
        if (rate == 0) fps_max = 60; else fps_max = 10;
        west = 0; east = 0; lefts = 0;
        for (i = 0; i < 5; i++) wait(1);
        for (n = 0; n < 10; n++) {
            aim = 200;
            sys_message("[Click 200 160]");
            for (i = 0; i < 3; i++) wait(1);
            aim = 500;
            sys_message("[Click 500 160]");
            for (i = 0; i < 3; i++) wait(1);
        }
        diag_var("\nfps %.0f: ", fps_max);
        diag_var("west %.0f ", west);
        diag_var("east %.0f ", east);
        diag_var("lefts %.0f", lefts);
        expect(lefts, 20);
        expect(west, 10);
        expect(east, 10);
    }
    expect(misplaced, 0);
    diag("\ndone");
    sys_exit(NULL);
}
