// A button hears that the mouse left it when the mouse goes straight onto a button of the panel beside it, and again
// when it comes back: every touch is followed by its release.
//@ desktop
//@ video
#include "expect.h"

BMAP* button_map = "#32x32x32";

var heard[12];
var heard_count = 0;

// Each entry is the panel (100 or 200) plus the event.
void hear(PANEL* panel, var base) {
    heard[heard_count] = base + event_type;
    heard_count = minv(heard_count + 1, 11);
}
void touched_left(var number, PANEL* panel) { hear(panel, 100); }
void touched_right(var number, PANEL* panel) { hear(panel, 200); }

PANEL* left_panel = {
    pos_x = 100;
    pos_y = 100;
    button(0, 0, button_map, button_map, button_map, NULL, touched_left, touched_left);
    flags = SHOW;
}

PANEL* right_panel = {
    pos_x = 132;
    pos_y = 100;
    button(0, 0, button_map, button_map, button_map, NULL, touched_right, touched_right);
    flags = SHOW;
}

#define POINT_AT(px, py) mouse_pos.x = px; mouse_pos.y = py; wait(1)

void main() {
    mouse_mode = 1;
    wait(1);
    POINT_AT(110, 110);
    POINT_AT(150, 110);
    POINT_AT(151, 111);
    POINT_AT(110, 110);
    POINT_AT(300, 300);
    expect(heard_count, 6);
    expect(heard[0], 100 + EVENT_TOUCH);
    expect(heard[1], 100 + EVENT_RELEASE);
    expect(heard[2], 200 + EVENT_TOUCH);
    expect(heard[3], 200 + EVENT_RELEASE);
    expect(heard[4], 100 + EVENT_TOUCH);
    expect(heard[5], 100 + EVENT_RELEASE);
    sys_exit(NULL);
}
