// The BSP engine, which USE_AABB chooses in a level with a tree: boxes along the axes against the clip hulls.
//@ fixture rooms.wmb
//@ fixture gate.wmb
//@ fixture slope.hmp
//@ fixture cube.mdl
include <expect.wdl>;

entity* crate;
entity* gate;
entity* ground;
entity* marker;
entity* bare;
var blocks;
var shot_normal_z;

function count_block() {
    if (event_type == event_block) { blocks += 1; }
}

var particle_trace;

// A particle is no entity: its trace with USE_BOX is a ray.
function trace_from_particle(p) {
    particle_trace = c_trace(vector(-256, 0, 100), vector(-256, 0, -100), USE_AABB + USE_BOX);
    my.lifespan = 0;
}

function note_shot() {
    if (event_type == event_shoot) { shot_normal_z = normal.z; }
}

function main() {
    level_load("rooms.wmb");
    wait(1);
    me = NULL;
    // A ray stops 1/32 unit before the floor.
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), USE_AABB), 100 - 1 / 32);
    expect_vec(normal, vector(0, 0, 1), 0.001);
    expect(trace_hit, 1);
    effect(trace_from_particle, 1, vector(-256, 0, 100), nullvector);
    wait(2);
    expect(particle_trace, 100 - 1 / 32);
    // From inside a wall: -1, and TARGET is the start.
    expect(c_trace(vector(-256, 400, 100), vector(-256, 0, 100), USE_AABB), -1);
    expect(in_solid, 1);
    expect_vec(target, vector(-256, 400, 100), 0.01);

    // A NARROW mover stops with its box 1/32 unit from the wall, and is told once.
    crate = ent_create("cube.mdl", vector(-256, 200, 100), NULL);
    crate.narrow = on;
    crate.event = count_block;
    crate.enable_block = on;
    expect_near(c_move(crate, vector(0, 100, 0), NULL, USE_AABB), 40 - 1 / 32, 0.002);
    expect_near(crate.y, 240, 0.04);
    expect(blocks, 1);
    // Along the wall with GLIDE it slides, at the speed that MOVE_FRICTION leaves, and a little off the wall.
    expect_true(c_move(crate, vector(20, 20, 0), NULL, USE_AABB + GLIDE) > 10);
    expect_near(crate.x, -256 + 15, 0.01);
    expect_true(crate.y < 240);
    expect_true(crate.y > 239.7);
    expect(blocks, 2);
    // An entity without a model has no hull to move.
    bare = ent_create(NULL, vector(-256, 200, 100), NULL);
    expect(c_move(bare, vector(0, 100, 0), NULL, USE_AABB), -1);
    expect(result, -1);
    expect(bare.y, 200);
    ent_remove(bare);
    // The boxes do not turn, so every rotation is let be.
    expect(c_rotate(crate, vector(45, 0, 0), USE_AABB), 1);
    expect(crate.pan, 45);

    // USE_BOX sizes a trace by me's hull, which meets the level's NARROW hull, whether or not me is passed through;
    // the distance then reaches to the box's face.
    me = crate;
    expect_near(c_trace(vector(-400, 0, 100), vector(-400, 400, 100), USE_AABB + USE_BOX), 256 - 1 / 32, 0.002);
    expect_near(c_trace(vector(-400, 0, 100), vector(-400, 400, 100), USE_AABB + USE_BOX + IGNORE_ME), 256 - 1 / 32, 0.002);
    me = NULL;

    // A map entity meets the BSP engine through its own hulls, turned with it: 128 along x and 32 along y here.
    gate = ent_create("gate.wmb", vector(256, 0, 64), NULL);
    gate.pan = 90;
    expect(c_trace(vector(256, -200, 64), vector(256, 200, 64), USE_AABB), 200 - 16 - 1 / 32);
    expect(you, gate);
    expect_vec(normal, vector(0, -1, 0), 0.001);
    expect(c_content(vector(300, 0, 64), 0), content_solid);
    expect(you, gate);
    expect(c_content(vector(256, 100, 64), 0), content_empty);
    crate = ent_create("cube.mdl", vector(256, -150, 64), NULL);
    crate.narrow = on;
    expect_near(c_move(crate, NULL, vector(0, 200, 0), USE_AABB), 118 - 1 / 32, 0.04);
    expect_near(crate.y, -32, 0.04);

    // On a terrain a NARROW box stands on the bottom of the NARROW hull, as on the level, not on its own: the slope
    // rises by 1 in 10 along x from 100 at x = 0.
    ground = ent_create("slope.hmp", vector(0, 0, 100), NULL);
    crate = ent_create("cube.mdl", vector(-100, 100, 200), NULL);
    crate.narrow = on;
    crate.min_z = -30;
    c_move(crate, NULL, vector(0, 0, -200), USE_AABB);
    expect_near(crate.z, 90 + 16, 0.1);
    ent_remove(ground);

    // A shot is told the way it came, against the surface; NORMAL then faces the shooter again.
    marker = ent_create("cube.mdl", vector(-256, -100, 32), NULL);
    marker.event = note_shot;
    marker.enable_shoot = on;
    expect_near(c_trace(vector(-256, -100, 100), vector(-256, -100, -100), USE_AABB + ACTIVATE_SHOOT), 52 - 1 / 32, 0.002);
    expect(shot_normal_z, -1);
    expect_vec(normal, vector(0, 0, 1), 0.001);
    sys_exit(NULL);
}
