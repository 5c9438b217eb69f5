// A smoothing weight outside 0 to 1 leaves time_step within what fps_min and the shortest step allow, though frames
// of two lengths take turns.
include <expect.wdl>;

var lowest = 100;
var highest = 0;
var frames = 0;

function main() {
    fps_min = 8;
    while (frames < 120) {
        time_smooth = -10;
        if (frames >= 40) { time_smooth = 5; }
        if (frames >= 80) { time_smooth = 1000; }
        fps_max = 30 + 30 * (frames % 2);
        wait(1);
        lowest = min(lowest, time_step);
        highest = max(highest, time_step);
        frames += 1;
    }
    expect_true(lowest >= 10 / 1024);
    expect_true(highest <= 2);
    sys_exit(NULL);
}
