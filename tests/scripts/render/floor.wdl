// The floor below a new entity, found when the level preloads shadows.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

entity* high;
entity* sky_high;
entity* untraced;

function main() {
    preload_mode = 7;
    level_load("room.wmb");
    wait(1);
    high = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    expect_near(high.floor_dist, 100, 0.5);

    // A floor farther down than FLOOR_RANGE is no floor.
    floor_range = 50;
    sky_high = ent_create("cube.mdl", vector(100, 0, 200), NULL);
    expect(sky_high.floor_dist, -1);

    trace_floor = 0;
    floor_range = 1000;
    untraced = ent_create("cube.mdl", vector(0, 100, 80), NULL);
    expect(untraced.floor_dist, 0);

    diag("\ndone");
    sys_exit(NULL);
}
