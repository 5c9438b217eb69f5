// freeze_mode 1 stops the tasks that have a me, and particles, while the others run on; 2 stops every task, so that
// only an event can thaw the game; back at 0 everything goes on where it stood.
//@ fixture cube.mdl
#include "expect.h"

var entity_runs;
var global_runs;
var particle_runs;
var frozen_frames;

void spin() { while (1) { entity_runs += 1; wait(1); } }
void count() { while (1) { global_runs += 1; wait(1); } }
void glow(PARTICLE* p) { particle_runs += 1; p.lifespan = 100; }

void thaw() {
    frozen_frames += 1;
    if (frozen_frames == 5) { freeze_mode = 0; on_frame = NULL; }
}

void main() {
    level_load(NULL);
    wait(1);
    ent_create("cube.mdl", NULL, spin);
    count();
    effect(glow, 1, vector(0, 0, 0), vector(0, 0, 0));
    wait(3);
    expect_true(particle_runs > 0);

    freeze_mode = 1;
    var e = entity_runs, g = global_runs, p = particle_runs, alive = num_particles;
    effect(glow, 5, vector(0, 0, 0), vector(0, 0, 0));
    wait(5);
    expect(num_particles, alive);
    expect(entity_runs - e, 0);
    expect(global_runs - g, 5);
    expect(particle_runs - p, 0);

    freeze_mode = 2;
    g = global_runs;
    on_frame = thaw;
    wait(1);
    expect(frozen_frames, 5);
    expect_true(global_runs - g <= 1);

    e = entity_runs; g = global_runs; p = particle_runs;
    wait(5);
    expect(entity_runs - e, 5);
    expect(global_runs - g, 5);
    expect_true(particle_runs - p >= 4);
    sys_exit(NULL);
}
