// What the manual says of an entity's action, a particle's function and the words a particle takes: when each first
// runs, that a particle moves only with MOVE and gravity pulls it only then, and the built-in temp, nullvector and
// var_nsave.
//@ log done
include <expect.wdl>;

var step;
var action_step = -1;
var function_step = -1;
var function_frame;
var first_life;
var start_frame;
var_nsave kept = 3;
var saved = 3;

action records_step { action_step = step; }
function records_first_run(p) {
    if (function_step < 0) { function_step = step; function_frame = total_frames; first_life = my.lifespan; }
    my.lifespan = 0;
}

var still_z;
var still_x;
var moving_z;
var moving_x;
function stays(p) { my.vel_x = 1; my.gravity = 5; still_x = my.x; still_z = my.z; }
function falls(p) { my.move = on; my.vel_x = 1; my.gravity = 5; moving_x = my.x; moving_z = my.z; }

function main() {
    level_load(NULL);
    wait(1);
    step = 1;
    start_frame = total_frames;
    ent_create(NULL, nullvector, records_step);
    effect(records_first_run, 1, nullvector, nullvector);
    expect(action_step, 1);
    expect(function_step, -1);
    step = 2;
    wait(1);
    expect(function_step, 2);
    expect(function_frame, start_frame);
    expect(first_life, 80);

    effect(stays, 1, nullvector, nullvector);
    effect(falls, 1, nullvector, nullvector);
    wait(10);
    expect(still_x, 0);
    expect(still_z, 0);
    expect_true(moving_x > 0);
    expect_true(moving_z < 0);

    temp[4] = 7;
    expect(temp[4], 7);
    expect_vec(nullvector, vector(0, 0, 0), 0);
    expect(game_save("kept", 1, SV_VARS), 1);
    kept = 9;
    saved = 9;
    expect(game_load("kept", 1), 1);
    expect(kept, 9);
    expect(saved, 3);
    diag("\ndone");
    sys_exit(NULL);
}
