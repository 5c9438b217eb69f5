// Particles from effect: how many a level takes, how they age and move, what their functions see, and a frozen game.
//@ log done
include <expect.wdl>;

entity* creator;
var runs;
var moved;
var last_runs;
var aged;
var life_seen;
var life_before;
var creator_seen;
var orphan_runs;

function counts(p) { runs += 1; }

// Its lifespan goes down by the step of each frame that has updated it, whatever the frames take.
function ages(p) {
    expect_near(my.lifespan, 80 - aged, 0.01);
    life_before = life_seen;
    life_seen = my.lifespan;
    aged += time_step;
}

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
    wait(1);
    expect(runs, 10);
    while (num_particles > 0) { wait(1); }

    // The run that sees the lifespan at 0 or below is the last; the one before saw it above 0.
    effect(ages, 1, nullvector, nullvector);
    while (num_particles > 0) { wait(1); }
    expect_true(life_seen <= 0);
    expect_true(life_before > 0);
    expect_true(aged >= 80);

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
