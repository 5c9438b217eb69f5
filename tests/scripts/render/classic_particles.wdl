// Classic particles from EMIT: what their function sees through the MY_ variables, how they move, and how they end.
//@ log done
include <expect.wdl>;

var runs;
var fresh_runs;
var oldest;
var first_x;
var emitter_runs;
var origin[3] = 10, 20, 30;

// Starts white, half transparent, size 100 and still; moves by MY_SPEED after each run, and ends when told.
function drifts() {
    runs += 1;
    if (my_age == 0) {
        fresh_runs += 1;
        expect_vec(my_pos, vector(10, 20, 30), 0.01);
        expect_vec(my_speed, nullvector, 0);
        expect_vec(my_color, vector(255, 255, 255), 0);
        expect(my_size, 100);
        expect(my_alpha, 50);
        expect(my_transparent, 0);
        my_speed.x = 2;
        my_size = 7;
    } else {
        expect(my_size, 7);
        first_x = my_pos.x;
    }
    oldest = max(oldest, my_age);
    if (my_age > 4) { my_action = null; }
}

function spawns_more() {
    emitter_runs += 1;
    if (emitter_runs == 1) { emit 3, my_pos, drifts; }
    my_action = null;
}

function main() {
    max_particles = 30;
    level_load(NULL);

    emit 5, origin, drifts;
    expect(num_particles, 5);
    wait(1);
    expect(fresh_runs, 5);
    while (num_particles > 0) { wait(1); }
    expect_true(oldest > 4);
    // Moved by two units a tick from the first run on, without MOVE.
    expect_true(first_x > 10);

    // A negative count emits classic particles too, and the pool keeps its ten records for decals.
    runs = 0;
    fresh_runs = 0;
    emit -40, origin, drifts;
    expect(num_particles, 20);
    wait(1);
    expect(fresh_runs, 20);
    while (num_particles > 0) { wait(1); }

    // A particle function may emit; the new particles start with the next frame.
    fresh_runs = 0;
    emit 1, origin, spawns_more;
    wait(1);
    expect(emitter_runs, 1);
    expect(fresh_runs, 0);
    expect(num_particles, 3);
    wait(1);
    expect(fresh_runs, 3);
    while (num_particles > 0) { wait(1); }

    freeze_mode = 1;
    emit 5, origin, drifts;
    expect(num_particles, 0);
    freeze_mode = 0;

    diag("\ndone");
    sys_exit(NULL);
}
