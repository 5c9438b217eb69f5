// What movers and obstacles are told, and what an event that removes one of them leaves.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* mover;
entity* obstacle;
entity* sensor;
entity* pool;
var pushes;
var impacts;
var entities;
var triggers;

function note_obstacle() {
    if (event_type == event_push) { pushes += 1; }
    if (event_type == event_impact) { impacts += 1; }
}

function note_mover() {
    if (event_type == event_entity) { entities += 1; }
}

function remove_me() { ent_remove(me); }

function note_trigger() {
    if (event_type == event_trigger) { triggers += 1; }
}

function main() {
    level_load("room.wmb");
    wait(1);
    mover = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    obstacle = ent_create("cube.mdl", vector(40, 0, 100), NULL);
    obstacle.event = note_obstacle;
    obstacle.enable_push = on;
    obstacle.enable_impact = on;
    mover.event = note_mover;
    mover.enable_entity = on;

    // A higher PUSH passes through with IGNORE_PUSH, and the one passed is told.
    mover.push = 2;
    obstacle.push = 1;
    expect(c_move(mover, vector(50, 0, 0), NULL, IGNORE_PUSH), 50);
    expect(pushes, 1);
    expect(entities, 0);

    // An equal PUSH blocks: the mover is told it ran into an entity, the obstacle that it was hit.
    obstacle.push = 2;
    mover.x = 0;
    expect(c_move(mover, vector(50, 0, 0), NULL, IGNORE_PUSH), 8 - 3 / 1024);
    expect_true(you == obstacle);
    expect(entities, 1);
    expect(impacts, 1);
    expect_vec(normal, vector(1, 0, 0), 0.001);

    // A mover with ACTIVATE_TRIGGER sets off what it comes within range of, and passes on.
    sensor = ent_create("cube.mdl", vector(0, 300, 100), NULL);
    sensor.event = note_trigger;
    sensor.enable_trigger = on;
    sensor.trigger_range = 120;
    mover.x = 0;
    mover.y = 200;
    c_move(mover, vector(10, 0, 0), NULL, ACTIVATE_TRIGGER);
    expect(triggers, 1);
    expect_near(mover.x, 10, 0.01);
    // Out of range, or without the mode, nothing is set off.
    mover.y = 0;
    c_move(mover, vector(10, 0, 0), NULL, ACTIVATE_TRIGGER);
    mover.y = 200;
    c_move(mover, vector(-10, 0, 0), NULL, 0);
    expect(triggers, 1);
    ent_remove(sensor);
    // A passable volume that waits for triggers is set off by a mover that starts inside it, though out of range.
    pool = ent_create("cube.mdl", vector(-300, -300, 100), NULL);
    pool.passable = on;
    pool.event = note_trigger;
    pool.enable_trigger = on;
    mover.x = -300;
    mover.y = -300;
    c_move(mover, vector(10, 0, 0), NULL, ACTIVATE_TRIGGER + IGNORE_PASSABLE);
    expect(triggers, 2);
    expect(in_passable, 1);
    mover.y = -200;
    c_move(mover, vector(10, 0, 0), NULL, ACTIVATE_TRIGGER + IGNORE_PASSABLE);
    expect(triggers, 2);
    // One that then removes itself is gone, and the mover goes on.
    pool.event = remove_me;
    mover.x = -300;
    mover.y = -300;
    expect(c_move(mover, vector(10, 0, 0), NULL, ACTIVATE_TRIGGER + IGNORE_PASSABLE), 10);
    expect_true(pool == NULL);
    mover.x = 8 - 3 / 1024;
    mover.y = 0;

    // An obstacle that removes itself when hit leaves the mover where it stopped.
    obstacle.event = remove_me;
    obstacle.x = 150;
    c_move(mover, vector(200, 0, 0), NULL, GLIDE);
    expect(mover.x, 118 - 3 / 1024);
    expect_true(obstacle == NULL);
    // And a mover that removes itself when it is blocked ends its own move.
    mover.event = remove_me;
    mover.enable_block = on;
    expect(c_move(mover, vector(1000, 0, 0), NULL, GLIDE), 0);
    expect_true(mover == NULL);
    sys_exit(NULL);
}
