// Starting, waiting, ordering and killing functions.
//@ log Main started
//@ log third_startup started
//@ log second started
//@ log first_startup started
//@ log Status at time
//@ log counter counter
//@ log Maximum Time
include <expect.wdl>;

var trail;
var sums[3];
var ticks;

function note(digit) {
    trail = trail * 10 + digit;
}

function first_startup() { note(4); }
starter second { note(3); }
function third_startup() { note(2); }

function summer(slot, step) {
    var sum;
    var rounds = 3;
    while (rounds > 0) {
        sum += step;
        rounds -= 1;
        wait(1);
    }
    sums[slot] = sum;
}

function counter() {
    while (1) {
        ticks += 1;
        wait(1);
    }
}

function only_one() {
    proc_kill(4);
    wait(5);
}

function also_only_one() {
    exclusive_global;
    wait(5);
}

function late() {
    proc_late();
    wait(1);
    note(2);
}

function on_time() {
    wait(1);
    note(1);
}

function two() {
    return (2);
}

function waits_in_a_condition() {
    if (wait(1) == 0) { note(9); }
}

function main() {
    var start;
    note(1);
    wait(1);
    expect(trail, 1234);

    start = total_frames;
    wait(3);
    expect(total_frames - start, 3);
    wait(0.5);
    wait(two());
    expect(total_frames - start, 6);

    start = total_ticks;
    wait(-0.25);
    expect_true(total_ticks - start > 4 - 3 * time_step - 1);

    summer(0, 1);
    summer(1, 10);
    summer(2, 100);
    expect(proc_status(summer), 3);
    wait(4);
    expect(sums[0] + sums[1] + sums[2], 333);
    expect(proc_status(summer), 0);

    trail = 0;
    late();
    on_time();
    wait(2);
    expect(trail, 12);

    trail = 0;
    waits_in_a_condition();
    note(1);
    expect(trail, 1);

    only_one();
    only_one();
    also_only_one();
    also_only_one();
    expect(proc_status(only_one) * 10 + proc_status(also_only_one), 11);

    counter();
    counter();
    wait(1);
    diag_status();
    expect(ticks, 4);
    proc_kill(counter);
    wait(2);
    expect(ticks, 4);

    // With no limit on the frame rate a frame can take no measurable time.
    fps_max = 0;
    start = total_frames;
    while (total_frames - start < 200) {
        ticks += 1;
        wait(1);
    }
    expect(ticks, 204);

    counter();
    proc_kill(16);
    wait(1);
    expect(proc_status(counter), 0);
    sys_exit(NULL);
}
