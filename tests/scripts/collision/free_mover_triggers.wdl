// A mover that passes through everything still sets off the triggers that it comes within range of, on both engines.
//@ fixture rooms.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* ghost;
entity* sensor;
var triggers;

function note_trigger() {
    if (event_type == event_trigger) { triggers += 1; }
}

function main() {
    level_load("rooms.wmb");
    wait(1);
    sensor = ent_create("cube.mdl", vector(-200, 60, 64), NULL);
    sensor.event = note_trigger;
    sensor.enable_trigger = on;
    sensor.trigger_range = 20;
    ghost = ent_create("cube.mdl", vector(-200, -20, 64), NULL);
    ghost.passable = on;
    ghost.trigger_range = 30;

    // Its range reaches from its origin; the sensor's grows the sensor's box.
    expect(c_move(ghost, vector(0, -10, 0), NULL, ACTIVATE_TRIGGER), 10);
    expect(triggers, 0);
    expect(c_move(ghost, vector(0, 50, 0), NULL, ACTIVATE_TRIGGER), 50);
    expect(triggers, 1);
    expect(c_move(ghost, vector(0, 0.5, 0), NULL, ACTIVATE_TRIGGER + USE_AABB), 0.5);
    expect(triggers, 2);
    // Without the mode, nothing is set off.
    c_move(ghost, vector(0, 0.5, 0), NULL, 0);
    expect(triggers, 2);

    // The BSP engine looks for triggers as far as the mover's range, even across the level's first split at y = 0.
    sensor = ent_create("cube.mdl", vector(-100, 40, 64), NULL);
    sensor.event = note_trigger;
    sensor.enable_trigger = on;
    ghost.x = -100;
    ghost.y = -10;
    ghost.trigger_range = 60;
    expect(c_move(ghost, NULL, vector(0, 0, 0), ACTIVATE_TRIGGER + USE_AABB), 0);
    expect(triggers, 3);
    sys_exit(NULL);
}
