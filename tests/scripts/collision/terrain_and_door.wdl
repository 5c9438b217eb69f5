// A mover on a terrain in one piece and in chunks, and against a door that is turned.
//@ fixture room.wmb
//@ fixture slope.hmp
//@ fixture door.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* ground;
entity* crate;
entity* door;

// The slope rises by 1 in 10 along x, and stands 100 above the room's floor.
function walk_over(chunk_cells) {
    terrain_chunk = chunk_cells;
    ground = ent_create("slope.hmp", vector(0, 0, 100), NULL);
    crate = ent_create("cube.mdl", vector(-300, 0, 200), NULL);
    c_move(crate, NULL, vector(0, 0, -200), 0);
    expect_near(crate.z, 70 + 16 * sqrt(1.01), 0.1);
    // Uphill with GLIDE it climbs the slope, kept a little off it by the glide.
    c_move(crate, NULL, vector(100, 0, -5), GLIDE);
    expect_true(crate.x > -250);
    expect_true(crate.z > 100 + crate.x / 10 + 16 * sqrt(1.01) - 0.01);
    expect_true(crate.z < 100 + crate.x / 10 + 16 * sqrt(1.01) + 0.3);
    ent_remove(crate);
    ent_remove(ground);
}

function main() {
    level_load("room.wmb");
    wait(1);
    walk_over(0);
    walk_over(32);

    // IGNORE_PASSABLE falls through a passable terrain in chunks onto the floor; before compatibility 6 it did not.
    terrain_chunk = 32;
    ground = ent_create("slope.hmp", vector(0, 0, 100), NULL);
    ground.passable = on;
    crate = ent_create("cube.mdl", vector(-300, 0, 200), NULL);
    c_move(crate, NULL, vector(0, 0, -300), IGNORE_PASSABLE);
    expect_near(crate.z, 16, 0.01);
    compatibility = 5;
    crate.z = 200;
    c_move(crate, NULL, vector(0, 0, -300), IGNORE_PASSABLE);
    expect_near(crate.z, 70 + 16 * sqrt(1.01), 0.1);
    compatibility = 9;
    ent_remove(crate);
    ent_remove(ground);

    door = ent_create("door.wmb", vector(0, -200, 64), NULL);
    door.pan = 90;
    door.polygon = on;
    crate = ent_create("cube.mdl", vector(0, -100, 64), NULL);
    // Turned, the door is 32 thick along y: its face is at y = -184.
    expect_near(c_move(crate, NULL, vector(0, -200, 0), 0), 100 - 16 - 16, 0.01);
    expect_near(crate.y, -168, 0.01);
    sys_exit(NULL);
}
