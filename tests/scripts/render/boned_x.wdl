// The boned arm as a .x file beside the same arm as an MDL model, seen from above. Its joints lie where its vertices
// are: its animation poses it as the MDL arm's, its elbow turns about the elbow, and vec_for_bone finds the elbow.
//@ video
//@ fixture hall.wmb
//@ fixture arm.mdl
//@ fixture arm.x
//@ box ok ARM_SKIN.BMP: Can't open file
//@ box ok HAND_SKIN.BMP: Can't open file
//@ area shot.png 580 290 30 20 all 255 255 255
//@ area shot.png 665 180 20 30 none 255 255 255
//@ log done
include <expect.wdl>;

entity* mdl_arm;
entity* x_arm;
var mdl_at[3];
var x_at[3];
var vertex;
var farthest;

// The largest distance between a vertex of one arm and the same vertex of the other, each from its entity's origin.
function farthest_apart() {
    farthest = 0;
    vertex = 1;
    while (vertex <= 48) {
        vec_sub(vec_for_vertex(mdl_at, mdl_arm, vertex), mdl_arm.x);
        vec_sub(vec_for_vertex(x_at, x_arm, vertex), x_arm.x);
        farthest = max(farthest, vec_dist(mdl_at, x_at));
        vertex += 1;
    }
    return(farthest);
}

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(20, 0, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    mdl_arm = ent_create("arm.mdl", vector(0, 40, 100), NULL);
    x_arm = ent_create("arm.x", vector(0, -40, 100), NULL);
    expect_vec(vec_for_bone(x_at, x_arm, "elbow"), vector(20, -40, 100), 0.01);

    ent_animate(mdl_arm, "bend", 100, 0);
    ent_animate(x_arm, "bend", 100, 0);
    expect_near(farthest_apart(), 0, 0.05);
    expect_vec(vec_for_bone(x_at, x_arm, "elbow"), vector(20, -40, 100), 0.01);

    ent_animate(mdl_arm, NULL, 0, 0);
    ent_animate(x_arm, NULL, 0, 0);
    ent_bonerotate(mdl_arm, "elbow", vector(90, 0, 0));
    ent_bonerotate(x_arm, "elbow", vector(90, 0, 0));
    expect_near(farthest_apart(), 0, 0.05);
    expect_vec(vec_for_bone(x_at, x_arm, "elbow"), vector(20, -40, 100), 0.01);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
