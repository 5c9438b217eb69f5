// The cursor keys ramp key_force a step a frame; Ctrl+Alt+End ends the engine.
//@ at 3 press Right
//@ at 12 release Right
//@ at 12 press Left
//@ at 16 press Ctrl
//@ at 16 press Alt
//@ at 17 press End
//@ log Forced exit
//@ status 0
#include "expect.h"

var right[7];

void main() {
    while (key_cur == 0) wait(1);
    int i;
    for (i = 0; i < 7; i++) {
        right[i] = key_force.x;
        wait(1);
    }
    expect_near(right[0], 0.199, 0.001);
    expect_near(right[1], 0.398, 0.001);
    expect_near(right[4], 0.996, 0.001);
    expect(right[5], 1);
    expect(right[6], 1);
    expect(key_lastpressed, 77);
    while (key_cul == 0) wait(1);
    expect_near(key_force.x, -0.199, 0.001);
    expect(key_any, 1);
    while (1) wait(1);
}
