// A function that waits through a function pointer is saved where it stopped, and a load brings it back there with
// its frame: through a local pointer or a global one, for wait and for inkey.
//@ log resumed
#include "expect.h"

var local_ticks = 0;
var global_ticks = 0;
var typed_n = 0;
var loads_n = 0;
void (*pause_global)(var time);
STRING* line_n = "";

void through_local() {
    void (*pause)(var time);
    pause = wait;
    while (1) {
        local_ticks += 1;
        pause(1);
    }
}

void through_global() {
    var mine = 0;
    while (1) {
        mine += 1;
        global_ticks = mine;
        pause_global(1);
    }
}

void through_input() {
    var (*read_line)(STRING* text);
    read_line = inkey;
    read_line(line_n);
    typed_n += 1;
}

void on_load_event() { loads_n += 1; }

void main() {
    pause_global = wait;
    through_local();
    through_global();
    through_input();
    wait(5);
    game_save("pointers", 1, SV_FUNCTIONS + SV_VARS);
    if (loads_n > 0) return;
    var saved_local = local_ticks, saved_global = global_ticks;
    wait(10);
    expect_true(local_ticks > saved_local + 5);

    expect(game_load("pointers", 1), 1);
    wait(1);
    // Each task goes on from its saved frame, not from its start.
    expect_true(local_ticks > saved_local && local_ticks <= saved_local + 2);
    expect_true(global_ticks > saved_global && global_ticks <= saved_global + 2);
    expect(proc_status(through_input), 1);
    expect(typed_n, 0);
    diag("\nresumed");
    sys_exit(NULL);
}
