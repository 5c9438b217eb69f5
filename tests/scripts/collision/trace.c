// Traces as a Quill program sees them: the hit record shares TARGET and NORMAL, and entities stop rays as boxes.
//@ fixture rooms.wmb
//@ fixture cube.mdl
#include "expect.h"

void main() {
    level_load("rooms.wmb");
    wait(1);
    me = NULL;
    you = NULL;
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), SCAN_TEXTURE), 100);
    expect(result, 100);
    expect_vec(target, vector(-256, 0, 0), 0.01);
    expect_vec(normal, vector(0, 0, 1), 0.001);
    expect((var)hit.z, target.z);
    expect_true(hit.nz == normal.z);
    expect_true(you == NULL);
    expect(trace_hit, 1);
    expect_true(str_len(tex_name) > 0);
    expect(move_mode, SCAN_TEXTURE);
    // The record names the level's mesh and the triangle that were hit.
    expect_true(hit.model != NULL && hit.triangle > 0);
    expect_true(hit.entity == NULL);

    // trace takes its mode from TRACE_MODE and leaves it as it is; in a level of meshes it is c_trace, which
    // records the mode in MOVE_MODE.
    trace_mode = IGNORE_WORLD;
    expect(trace(vector(-256, 0, 100), vector(-256, 0, -100)), 0);
    expect(trace_mode, IGNORE_WORLD);
    expect(move_mode, IGNORE_WORLD);

    // Nothing in the way: 0, and the results are reset.
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, 50), 0), 0);
    expect(trace_hit, 0);
    expect_vec(normal, vector(0, 0, 0), 0);

    // An entity in the way is met as its box and becomes you.
    ENTITY* crate = ent_create("cube.mdl", vector(-256, 0, 50), NULL);
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), 0), 34);
    expect_true(you == crate);
    expect_near(target.z, 66, 0.01);
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), IGNORE_MODELS), 100);
    // By its polygons, the record names the vertex and the skin that were hit.
    crate.flags |= POLYGON;
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), SCAN_TEXTURE), 34);
    expect_true(hit.entity == crate && hit.vertex >= 1 && hit.vertex <= 24);
    expect(hitvertex, hit.vertex);
    expect_true(hit.model != NULL);
    crate.flags &= ~POLYGON;

    // IGNORE_YOU passes the you of the caller; IGNORE_ME passes me.
    you = crate;
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), IGNORE_YOU), 100);
    me = crate;
    expect(c_trace(vector(-256, 0, 100), vector(-256, 0, -100), IGNORE_ME), 100);

    // From a point to itself nothing is hit.
    expect(c_trace(vector(-256, 0, 50), vector(-256, 0, 50), 0), 0);

    // The level's hull tells air, water and walls apart.
    expect(c_content(vector(-256, 0, 128), 0), CONTENT_EMPTY);
    expect(c_content(vector(-384, 128, -64), 0), CONTENT_PASSABLE);
    expect(c_content(vector(-256, 400, 128), 0), CONTENT_SOLID);

    // A trace that starts in the level's water is in passable space; one from above is not.
    expect(c_trace(vector(-384, 128, -64), vector(-384, 128, -200), 0), 64);
    expect(in_passable, 1);
    expect(on_passable, 0);
    expect_true(passable_ent == NULL);
    c_trace(vector(-384, 128, 64), vector(-384, 128, -200), 0);
    expect(in_passable, 0);

    // An entity that holds the point counts too, as solid or, when it is passable, as passable.
    expect(c_content(vector(-256, 0, 50), 0), CONTENT_SOLID);
    expect_true(you == crate);
    crate.flags |= PASSABLE;
    expect(c_content(vector(-256, 0, 50), 0), CONTENT_PASSABLE);
    expect(in_passable, 1);
    sys_exit(NULL);
}
