// The script functions that find the vertices and bones of a model.
//@ fixture walker.mdl
//@ fixture arm.mdl
//@ fixture hollow.mdl
include <expect.wdl>;

var point[3];
entity* hollow;

function check_frames() {
    you = ent_create("walker.mdl", vector(100, 0, 0), NULL);
    you.pan = 90;
    you.scale_x = 2;
    you.frame = 2.5;
    expect_vec(vec_for_vertex(point, you, 1), vector(116, 32, 31), 0.01);
    expect_vec(vec_for_normal(point, you, 1), vector(0, 1, 0), 0.01);
    expect_vec(vec_for_max(point, you), vector(16, 16, 26), 0);
    expect_vec(vec_to_ent(vector(116, 32, 31), you), vector(16, -16, 31), 0.01);
    expect_vec(vec_for_ent(vector(1, 0, 0), you), vector(100, 2, 0), 0.01);

    expect(vec_to_mesh(vector(0, 0, -99), you, 500), 24);
    vec_for_mesh(point, you, 24);
    expect(point.z, -99);
    expect_vec(vec_for_min(point, you), vector(-16, -16, -99), 0);
    vec_to_uv(vector(0.25, 0.5, 0), you, 3);
    you.frame = 1;
    vec_for_mesh(point, you, 24);
    expect(point.z, -16);
    vec_for_uv(point, you, 3);
    expect(point.y, 0.5);
}

function check_bones() {
    you = ent_create("arm.mdl", nullvector, NULL);
    ent_animate(you, "bend", 100, 0);
    expect_vec(vec_for_vertex(point, you, 25), vector(22, 20, 2), 0.01);
    ent_bonerotate(you, "SHOULDER", vector(0, 90, 0));
    expect_vec(vec_for_bone(point, you, "elbow"), vector(0, 0, 20), 0.01);
    expect_vec(ang_for_bone(point, you, "elbow"), vector(90, 0, -90), 0.01);
    expect(vec_for_bone(point, you, "knee"), 0);
}

// A model without vertices has none to give, whatever number is asked for.
function check_hollow() {
    hollow = ent_create("hollow.mdl", nullvector, NULL);
    expect(ent_vertices(hollow), 0);
    vec_set(point, vector(1, 2, 3));
    expect(vec_for_vertex(point, hollow, 1), 0);
    expect(vec_for_normal(point, hollow, 0), 0);
    expect(vec_for_mesh(point, hollow, 1), 0);
    expect(vec_to_mesh(point, hollow, 1), 0);
    expect(vec_for_uv(point, hollow, 1), 0);
    expect(vec_to_uv(point, hollow, 1), 0);
    expect(ent_getvertex(hollow, NULL, 1), 0);
    expect_vec(point, vector(1, 2, 3), 0);
}

function main() {
    level_load("");
    wait(3);
    check_frames();
    check_bones();
    check_hollow();
    wait(2);  // frames pass with it in the level
    expect(ent_vertices(hollow), 0);
    sys_exit(NULL);
}
