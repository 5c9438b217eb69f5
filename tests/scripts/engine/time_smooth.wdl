// A smoothing weight outside 0 to 1 counts as the nearest end of that range, so time_step stays within what fps_min and
// the shortest step allow, though frames of two lengths take turns. Inside it, the weight blends the last step with
// this frame's as it says, even where the last step is longer than a new fps_min or time_factor allows now.
include <expect.wdl>;

var lowest = 100;
var highest = 0;
var frames = 0;
var last_step = 0;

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

    // Frames of 0.2 s, 3.2 ticks, under a cap of 4 ticks.
    fps_max = 5;
    fps_min = 4;
    time_smooth = 0.5;
    wait(4);
    last_step = time_step;
    expect_true(last_step > 2.5);

    // The cap falls to 1 tick: the step goes there by the weight, not at once.
    fps_min = 16;
    time_smooth = 0.9;
    wait(1);
    expect_near(time_step, 1 + (last_step - 1) * 0.9, 0.01);

    fps_min = 4;
    time_smooth = 0.5;
    wait(4);
    last_step = time_step;
    time_factor = 0.25;
    time_smooth = 0.9;
    wait(1);
    expect_near(time_step, min(time_frame, 4) * 0.25 + (last_step - min(time_frame, 4) * 0.25) * 0.9, 0.01);
    time_factor = 1;

    // Beyond the ends: all of the last step, or none of it.
    wait(4);
    last_step = time_step;
    time_smooth = 5;
    wait(1);
    expect(time_step, last_step);
    time_smooth = -10;
    wait(1);
    expect(time_step, min(time_frame, 4));
    sys_exit(NULL);
}
