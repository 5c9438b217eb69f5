// The mouse on panels: a toggle button clicked twice, a slider dragged past its end, a panel's own click event that
// a right click reaches only with enable_mouse 2, and the pointer drawn over everything.
//@ desktop
//@ video
//@ pixel pointer.png 300 200 255 255 0
//@ pixel pointer.png 307 207 255 255 0
//@ pixel pointer.png 309 209 0 0 0
#include "expect.h"

BMAP* on_map = "#32x32x32";
BMAP* off_map = "#32x32x32";
BMAP* knob_map = "#8x8x32";
BMAP* track_map = "#108x4x32";
BMAP* pointer_map = "#8x8x32";

var events[8];
var event_count = 0;
var clicked_number = 0;
var slid = 0;
var panel_events = 0;

void on_button(var number, PANEL* panel) {
    events[event_count] = event_type;
    event_count = minv(event_count + 1, 7);
    clicked_number = number;
}

void on_panel(PANEL* panel) {
    events[event_count] = event_type;
    event_count = minv(event_count + 1, 7);
    panel_events += 1;
}

PANEL* buttons = {
    pos_x = 100;
    pos_y = 100;
    button_toggle(0, 0, on_map, off_map, NULL, NULL, on_button, NULL, NULL);
    slider(0, 50, track_map, knob_map, 0, 10, slid);
    flags = SHOW;
}

PANEL* clickable = { pos_x = 400; pos_y = 100; bmap = on_map; event = on_panel; flags = SHOW; }

// A function that waits returns to its caller at once, so these are macros. The buttons are set anew in each frame,
// because the input layer reads them from the device before the scripts run.
#define POINT_AT(px, py) mouse_pos.x = px; mouse_pos.y = py; wait(1)
#define DRAG_TO(px, py) mouse_left = 1; POINT_AT(px, py)
#define CLICK_AT(px, py) POINT_AT(px, py); mouse_left = 1; wait(1); mouse_left = 0; wait(1)
#define RIGHT_CLICK_AT(px, py) mouse_right = 1; POINT_AT(px, py); mouse_right = 0; POINT_AT(px, py)

void main() {
    mouse_mode = 1;
    wait(1);
    bmap_fill(pointer_map, vector(0, 255, 255), 100);
    bmap_fill(knob_map, vector(255, 255, 255), 100);
    bmap_fill(track_map, vector(128, 128, 128), 100);

    CLICK_AT(110, 110);
    expect(events[0], EVENT_CLICK);
    expect(clicked_number, 1);
    expect(button_state(buttons, 1, -1), 1);
    CLICK_AT(110, 110);
    expect(events[1], EVENT_CLICKUP);
    expect(button_state(buttons, 1, -1), 0);
    expect(event_count, 2);

    // The knob's centre follows the mouse along the track, and the value never leaves 0..10.
    POINT_AT(104, 152);
    DRAG_TO(154, 152);
    expect_near(slid, 5, 0.2);
    DRAG_TO(208, 152);
    expect(slid, 10);
    mouse_left = 0;
    POINT_AT(10, 10);

    CLICK_AT(410, 110);
    expect(panel_events, 1);
    expect(events[2], EVENT_CLICK);
    RIGHT_CLICK_AT(410, 110);
    expect(panel_events, 1);
    enable_mouse = 2;
    RIGHT_CLICK_AT(410, 110);
    expect(panel_events, 2);
    expect(events[3], EVENT_RIGHTCLICK);

    mouse_map = pointer_map;
    POINT_AT(300, 200);
    file_for_screen("pointer.png", -1);
    wait(1);
    sys_exit(NULL);
}
