// The functions on vectors, angles and matrices.
//@ box ok Malfunction W1501: Empty pointer in main
include <expect.wdl>;

var v[3];
var w[3];
var angles[3];
var m[16];
var n[16];

function main() {
    vec_set(v, vector(1, 2, 3));
    vec_cross(v, v, vector(4, 5, 6));
    expect_vec(v, vector(-3, 6, -3), 0);
    vec_lerp(v, v, vector(1, 2, 5), 0.25);
    expect_vec(v, vector(-2, 5, -1), 0);
    vec_mul(vec_inverse(v), vector(1, 0.5, 3));
    expect_vec(v, vector(2, -2.5, 3), 0);
    expect(vec_dot(v, vector(1, 2, 3)), 6);
    expect(vec_dist(vector(1, 1, 1), vector(3, 4, 7)), 7);
    expect(vec_length(vec_diff(NULL, vector(4, 4, 0), vector(1, 0, 0))), 5);

    expect_vec(vec_normalize(vector(0, 49, 0), 1), vector(0, 1, 0), 0);
    expect(vec_normalize(vector(0, 0, 0), 1), 0);
    expect_vec(vec_bounce(vector(1, 0, -2), vector(0, 0, 1)), vector(1, 0, 2), 0);

    vec_fill(angles, 7);
    expect(vec_to_angle(angles, vector(0, -10, 0)), 10);
    expect_vec(angles, vector(270, 0, 7), 0);
    expect_vec(vec_for_angle(v, vector(90, 30, 0)), vector(0, 0.866, 0.5), 0.002);
    expect_vec(vec_rotate(vector(10, 0, 0), vector(90, 0, 0)), vector(0, 10, 0), 0.002);
    expect_vec(vec_rotateback(vector(10, 0, 0), vector(90, 0, 0)), vector(0, -10, 0), 0.002);
    expect_vec(vec_rotateaxis(vector(10, 0, 0), vector(0, 0, 2), HALF_PI), vector(0, 10, 0), 0.01);
    expect_vec(ang_for_axis(angles, vector(0, 0, 1), HALF_PI), vector(90, 0, 0), 0.05);

    // Facing left, a tilt about the object's own axis raises its nose; about the world's it rolls the object.
    expect_vec(ang_rotate(vector(90, 0, 0), vector(0, 30, 0)), vector(90, 30, 0), 0.002);
    expect_vec(ang_add(vector(90, 0, 0), vector(0, 30, 0)), vector(90, 0, -30), 0.002);
    ang_diff(w, vector(40, 20, 10), vector(-15, 35, 5));
    expect_vec(ang_add(vector(-15, 35, 5), w), vector(40, 20, 10), 0.005);

    // In a matrix y is up, so a pan of 90 takes x to z.
    ang_to_matrix(vector(90, 0, 0), m);
    expect_near(FIXED(m[2]), 1, 0.001);
    mat_scale(mat_identity(n), 2, 4, 8);
    expect(FIXED(n[5]), 8);
    mat_inverse(n, n);
    expect(FIXED(n[10]), 0.25);
    ang_to_matrix(vector(0, 20, 10), m);
    ang_to_matrix(vector(-30, 0, 0), n);
    mat_multiply(m, mat_transpose(n, n));
    expect_vec(ang_for_matrix(angles, m), vector(30, 20, 10), 0.002);

    vec_set(v, vector(1, 2, 3));
    expect_vec(vec_add(v, vector(10, 20, 30)), vector(11, 22, 33), 0);
    expect_vec(vec_sub(v, vector(1, 2, 3)), vector(10, 20, 30), 0);
    expect_vec(vec_scale(v, 0.5), vector(5, 10, 15), 0);
    mat_set(n, m);
    expect_true(n[0] == m[0] && n[9] == m[9] && n[15] == m[15]);

    // Without friction or push the speed carries on, for one frame of time_step ticks.
    vec_set(w, vector(10, 0, -4));
    vec_accelerate(v, w, nullvector, 0);
    expect_vec(v, vector(10 * time_step, 0, -4 * time_step), 0.01);
    expect_vec(w, vector(10, 0, -4), 0);

    vec_set(v, NULL);
    sys_exit(NULL);
}
