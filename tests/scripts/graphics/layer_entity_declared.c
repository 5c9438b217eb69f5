// An entity of a 2D layer that a program declares, drawn through the camera in front of the level.
//@ video
//@ fixture cube.mdl
//@ fixture room.wmb
//@ area shown.png 380 280 40 40 all 255 0 0 60
#include "expect.h"

ENTITY* ahead = { type = "cube.mdl"; x = 100; layer = 2; ambient = 100; flags2 = SHOW; }

void main() {
    level_load("room.wmb");
    wait(3);
    expect(ahead.x, 100);
    expect(layer_sort(ahead, 4), 1);
    file_for_screen("shown.png", -1);
    wait(1);
    sys_exit(NULL);
}
