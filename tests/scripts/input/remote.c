// A remote controller of tsmwii.dll moves the second joystick, and the first when no joystick is there.
//@ without -NJ
//@ plugin tsmwii
//@ log " - Bluetooth input device found"
#include "expect.h"

void main() {
    wait(2);
    expect(num_joysticks, 0);
    expect_vec(joy2_raw, vector(100, -50, 7), 0);
    expect_vec(joy_raw, vector(100, -50, 7), 0);
    expect_vec(joy_rot, vector(10, 20, 30), 0);
    expect(joy_force.x, 1);   // 100 x 0.01
    expect(joy_force.y, -0.5);
    // Devices are counted from 1; 0 and below give the first.
    expect(wiimote_handle(1), 0x51 / 1024.0);
    expect(wiimote_handle(0), 0x51 / 1024.0);
    expect(wiimote_handle(2), 0);
    expect(wiimote_handle(7), 0);
    sys_exit(NULL);
}
