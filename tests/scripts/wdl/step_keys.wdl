// A script paused at a breakpoint reads the step keys from the keyboard: Esc switches stepping off for the rest of
// the run, so the second breakpoint passes.
//@ plugin step_keys
include <expect.wdl>;

dllfunction press_once_paused(code);
var steps;

function main() {
    press_once_paused(1);
    breakpoint;
    steps = 1;
    breakpoint;
    steps = 2;
    expect(debug_mode, -1);
    expect(steps, 2);
    sys_exit(NULL);
}
