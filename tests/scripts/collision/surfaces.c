// What SCAN_TEXTURE reads of the surface that a trace hits. On a face, the lightmap's texel plus the surface's ambient
// light; on a mesh, the lightmap's texel and, in the hit record, the texel coordinates and the vertex at the hit point.
// Each level here is lit only by a lightmap of blue 0x30, green 0x20, red 0x10, and its surfaces have ambient 10,
// fog 5 and TEX_FLAG2.
//@ fixture tinted.wmb
//@ fixture tinted_faces.wmb
//@ fixture gate.wmb
//@ fixture cube.mdl
#include "expect.h"

void expect_tint(var blue, var green, var red, var light) {
    expect(tex_color.blue, blue);
    expect(tex_color.green, green);
    expect(tex_color.red, red);
    expect(tex_light, light);
    expect(tex_fog, 5);
    expect(tex_flag1, 0);
    expect(tex_flag2, 1);
}

// On a face: the texel and the ambient light; the light is the texel's average lifted by 128.
void expect_face_tint() { expect_tint(0x30 + 10, 0x20 + 10, 0x10 + 10, 32 + 128 + 10); }

void faces() {
    expect(c_trace(vector(-100, 50, 100), vector(-100, 50, -100), SCAN_TEXTURE), 100);
    expect_face_tint();
    expect_str(tex_name, "TINT");
    // A face without a lightmap has its ambient light as its colour and light.
    expect(c_trace(vector(0, 0, 100), vector(0, 0, -100), SCAN_TEXTURE), 68);
    expect_tint(10, 10, 10, 10);

    // A map entity of faces, turned, by the shape engine and by the BSP engine.
    ENTITY* gate = ent_create("gate.wmb", vector(100, 0, 64), NULL);
    gate.pan = 30;
    int engine;
    for (engine = 0; engine < 2; engine++) {
        tex_light = 0;
        tex_color.blue = 0;
        var mode = SCAN_TEXTURE;
        if (engine == 1) mode |= USE_AABB;
        expect_near(c_trace(vector(100, 0, 120), vector(100, 0, 0), mode), 120 - 96, 0.04);
        expect_true(you == gate);
        expect_face_tint();
        expect_str(tex_name, "OAK");
    }
    // In a level of faces with a tree, trace is the BSP engine's, which reads no surface of the level itself; and it
    // leaves MOVE_MODE as it is.
    move_mode = 0;
    trace_mode = SCAN_TEXTURE;
    expect(trace(vector(-100, 50, 100), vector(-100, 50, -100)), 100 - 1 / 32.0);
    expect(move_mode, 0);
    expect(tex_light, 128);
    expect(tex_color.blue, 0);
    expect_str(tex_name, "");
    ent_remove(gate);
}

void meshes() {
    // On a mesh: the texel as it is, and its average with the ambient light.
    expect(c_trace(vector(-100, 50, 100), vector(-100, 50, -100), SCAN_TEXTURE), 100);
    expect_tint(0x30, 0x20, 0x10, 32 + 10);
    expect_str(tex_name, "TINT");
    expect_true(hit.skin != NULL && hit.material != NULL);
    // The vertex at the hit point, with y and z exchanged.
    float* at = hit.mesh_vertex;
    expect_near(at[0], -100, 0.01);
    expect_near(at[1], 0, 0.01);
    expect_near(at[2], 50, 0.01);
    expect_near(at[4], 1, 0.001);
    // Texel coordinates: 8 units on, at 4 units a texel, is 2 texels on in the texture, wrapped into its 16.
    var u = hit.u1;
    var v = hit.v1;
    expect_true(u >= 0 && u < 16 && v >= 0 && v < 16);
    c_trace(vector(-92, 50, 100), vector(-92, 50, -100), SCAN_TEXTURE);
    expect_true(((hit.u1 - u + 16) % 16 == 2 && hit.v1 == v) || ((hit.v1 - v + 16) % 16 == 2 && hit.u1 == u));

    // A mesh without a lightmap: no colour, and light 127 above the ambient.
    expect(c_trace(vector(0, 0, 100), vector(0, 0, -100), SCAN_TEXTURE), 68);
    expect_tint(0, 0, 0, 10 + 127);

    // A model of one skin and no lightmap: light 127 and no colour; the hit vertex, and the vertex on its top.
    ENTITY* crate = ent_create("cube.mdl", vector(0, 0, 50), NULL);
    crate.flags |= POLYGON;
    expect(c_trace(vector(0, 0, 100), vector(0, 0, -100), SCAN_TEXTURE), 34);
    expect(tex_light, 127);
    expect(tex_color.red, 0);
    expect_true(hit.entity == crate && hit.skin != NULL && hitvertex == hit.vertex);
    at = hit.mesh_vertex;
    expect_near(at[1], 66, 0.01);
    // By its box, it counts as hit on its first triangle.
    crate.flags &= ~POLYGON;
    tex_light = 0;
    expect(c_trace(vector(0, 0, 100), vector(0, 0, -100), SCAN_TEXTURE), 34);
    expect(tex_light, 127);
    expect(hit.triangle, 1);
}

// The levels are loaded here: a function that waits would go on beside its caller.
void main() {
    level_load("tinted_faces.wmb");
    wait(1);
    me = NULL;
    faces();
    level_load("tinted.wmb");
    wait(1);
    meshes();
    sys_exit(NULL);
}
