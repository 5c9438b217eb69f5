// The engine's variables, events, strings and overloads as a script sees them.
//@ options -d speed=2.5 -d cheat
//@ log 100% sure
//@ no-log function not found
#include "expect.h"
#define PRAGMA_PRINT "\n100% sure";

STRING* greeting = "a;b";
var speed = 1;
int cheat = 0;
int frames_seen = 0;
ENTITY* player;  // a script's own declaration replaces the engine's

void on_frame_event() { frames_seen++; }

void main() {
    expect(fps_max, 500);
    expect(screen_size.x, 800);
    expect_true(my == NULL);
    expect_true(player == NULL);
    expect_str(app_name, "MAIN");
    expect_str(greeting, "a;b");
    expect(speed, 2.5);
    expect(cheat, 1);

    target.y = 7;
    expect(hit.y, 7);
    float* cells = matView;
    mat_identity(matView);
    expect(cells[5], 1);

    var degrees = 30;
    expect_near(sin(30), 0.5, 0.002);
    expect_near(sin(degrees), 0.5, 0.002);
    expect_near(sin(0.5), 0.479, 0.001);
    expect(abs(-degrees), 30);
    expect(max(2, 3) - min(2, 3), 1);

    wait(3);
    expect(frames_seen, 2);
    sys_exit(NULL);
}
