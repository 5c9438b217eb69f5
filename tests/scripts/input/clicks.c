// A click that sys_message makes on the window's frame leaves the game running, as one inside the window does.
//@ desktop
//@ video
//@ timeout 40
#include "expect.h"

var frames_before;
int tries;
#define CLICK_AND_GO_ON(click) frames_before = total_frames; sys_message(click); wait(2); expect_true(total_frames > frames_before)
// The pointer takes up the system's cursor when the window has seen it move, which a busy machine can delay by frames.
#define WAIT_FOR_THE_POINTER_TO_LEAVE(x, y) for (tries = 0; mouse_pos.x == x && mouse_pos.y == y && tries < 100; tries++) wait(1)

void main() {
    mouse_mode = 4;
    wait(2);
    // The title bar, the left edge, the corner, and then the drawing area, where the pointer follows.
    CLICK_AND_GO_ON("[Click 10,15]");
    CLICK_AND_GO_ON("[Click 1,300]");
    CLICK_AND_GO_ON("[Click 1,1]");
    var x = mouse_pos.x, y = mouse_pos.y;
    CLICK_AND_GO_ON("[Click 150,160]");
    WAIT_FOR_THE_POINTER_TO_LEAVE(x, y);
    x = mouse_pos.x;
    y = mouse_pos.y;
    CLICK_AND_GO_ON("[Click 250,200]");
    WAIT_FOR_THE_POINTER_TO_LEAVE(x, y);
    expect(mouse_pos.x - x, 100);
    expect(mouse_pos.y - y, 40);
    sys_exit(NULL);
}
