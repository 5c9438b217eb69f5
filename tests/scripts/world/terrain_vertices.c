// A vertex number of a chunked terrain counts over the whole grid, in every function that takes one. slope.hmp has
// 100 by 100 vertices 10 apart, at the height x / 10, and 16 chunks of up to 32 by 32 cells that share their borders.
//@ fixture slope.hmp
//@ fixture pond.hmp
//@ log done
#include "expect.h"

ENTITY* hill;

// Vertex `used` of the hill standing at (1000, 0, 0); `n` is the number asked for, which may be out of range.
void expect_vertex(int n, int used) {
    VECTOR expected, got;
    VertexInfo info;
    int column = (used - 1) % 100, row = (used - 1) / 100;
    vec_set(expected, vector(505 + 10 * column, 495 - 10 * row, -49.5 + column));
    vec_for_vertex(got, hill, n);
    expect_vec(got, expected, 0.01);
    expect(vec_for_mesh(got, hill, n), used);
    expect_vec(got, expected, 0.01);
    expect_true(ent_getvertex(hill, &info, used) != NULL);
    expect_vec(info.x, expected, 0.01);
    vec_for_normal(got, hill, n);
    expect_vec(got, vector(-0.0995, 0, 0.995), 0.005);  // a terrain keeps its normals in bytes
}

// A trace straight down onto the hill names a corner of the triangle it hits, by the same number.
void expect_hit_vertex(var x, var y) {
    VECTOR got;
    expect_true(c_trace(vector(x, y, 200), vector(x, y, -200), SCAN_TEXTURE) > 0);
    expect_true(hit.entity == hill && hitvertex == hit.vertex);
    vec_for_vertex(got, hill, hitvertex);
    expect_true(abs(got.x - x) <= 10.01 && abs(got.y - y) <= 10.01);
}

void main() {
    level_load(NULL);
    hill = ent_create("slope.hmp", vector(1000, 0, 0), NULL);
    expect(ent_status(hill, 16), 16);
    expect(ent_vertices(hill), 10000);

    expect_vertex(1, 1);
    expect_vertex(33, 33);      // the first chunk's last column, which the second chunk shares
    expect_vertex(34, 34);
    expect_vertex(3233, 3233);  // a corner of four chunks
    expect_vertex(5050, 5050);
    expect_vertex(10000, 10000);
    expect_vertex(0, 1);
    expect_vertex(10001, 10000);

    expect_hit_vertex(507, 493);      // the first chunk
    expect_hit_vertex(1305.2, -305.2);
    expect_hit_vertex(825.5, 174.5);  // beside the corner of four chunks
    expect_hit_vertex(1492, -492);    // the last chunk, four vertices wide

    // A raised vertex is raised for every function, and only up: a terrain keeps its grid.
    VECTOR got;
    expect(vec_to_mesh(vector(0, 0, 300), hill, 3233), 3233);
    vec_for_vertex(got, hill, 3233);
    expect_vec(got, vector(825, 175, 300), 0.01);
    vec_for_vertex(got, hill, 3234);
    expect(got.z, -16.5);

    // Texture coordinates of vertices in different chunks are their own.
    vec_to_uv(vector(0.25, 0.75, 0), hill, 5050);
    vec_to_uv(vector(0.5, 0.5, 0), hill, 9000);
    expect(vec_for_uv(got, hill, 5050), 5050);
    expect_near(got.x, 0.25, 0.001);
    expect_near(got.y, 0.75, 0.001);

    // A terrain of one chunk is placed by its entity, as a model is.
    ENTITY* pond = ent_create("pond.hmp", vector(0, 2000, 0), NULL);
    expect(ent_vertices(pond), 289);
    vec_for_vertex(got, pond, 289);
    expect_vec(got, vector(80, 1920, 0), 0.01);
    diag("\ndone");
    sys_exit(NULL);
}
