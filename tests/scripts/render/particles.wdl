// Particles from effect: how many a level takes, how they age and move, what their functions see, and a frozen game.
//@ log done
include <expect.wdl>;

entity* creator;
var runs;
var moved;
var last_runs;
var start;
var longest_step;
var creator_seen;
var orphan_runs;

function counts(p) { runs += 1; }

function ends_at_once(p) {
    last_runs += 1;
    my.lifespan = 0;
}

// Moves by its velocity in every update, after its function has run.
function moves(p) {
    my.move = on;
    expect_near(my.x, 5 + moved, 0.01);
    moved += time_step;
    if (moved > 8) { my.lifespan = 0; }
}

function sees_creator(p) {
    if (you == NULL) {
        orphan_runs += 1;
    } else {
        if (you == creator) { creator_seen += 1; }
    }
}

action emits { effect(sees_creator, 2, my.x, nullvector); }

function main() {
    max_particles = 20;
    level_load(NULL);

    // Ten records stay for decals.
    expect(effect(counts, 100, nullvector, nullvector), 10);
    expect(num_particles, 10);
    start = total_ticks;
    longest_step = time_step;  // the step by which the frame of their emission ages them
    wait(1);
    expect(runs, 10);
    longest_step = max(longest_step, time_step);
    while (num_particles > 0) {
        wait(1);
        longest_step = max(longest_step, time_step);
    }
    // Aged by the frame of their emission too, so they go within a frame of 80 ticks, either way.
    expect_near(total_ticks - start, 80, longest_step + 0.01);

    // A particle whose life is over runs once more, and is gone in the next frame.
    effect(ends_at_once, -3, nullvector, nullvector);
    wait(1);
    expect(last_runs, 3);
    expect(num_particles, 0);

    effect(moves, 1, vector(5, 0, 0), vector(1, 0, 0));
    while (num_particles > 0) { wait(1); }
    expect_true(moved > 8);

    // A full pool gives its oldest free-standing particles to new ones.
    runs = 0;
    effect(counts, 10, nullvector, nullvector);
    effect(counts, 10, nullvector, nullvector);
    expect(effect(counts, 10, nullvector, nullvector), 10);
    expect(num_particles, 20);
    wait(1);
    expect(runs, 20);
    while (num_particles > 0) { wait(1); }

    // The emitting entity is you, until it is removed.
    creator = ent_create(NULL, vector(0, 0, 0), emits);
    wait(1);
    expect(creator_seen, 2);
    ent_remove(creator);
    wait(1);
    expect(creator_seen, 2);
    expect(orphan_runs, 2);
    while (num_particles > 0) { wait(1); }

    freeze_mode = 1;
    expect(effect(counts, 5, nullvector, nullvector), 0);
    expect(num_particles, 0);
    freeze_mode = 0;

    diag("\ndone");
    sys_exit(NULL);
}
