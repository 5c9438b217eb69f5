// Scenes, blending and bones.
//@ fixture walker.mdl
//@ fixture arm.mdl
//@ fixture sprite.bmp
include <expect.wdl>;

string name = "#20";
var tip[3];
var other_tip[3];

function main() {
    level_load(NULL);
    my = ent_create("walker.mdl", NULL, NULL);
    expect(ent_animate(my, "walk", 50, 0), 3.5);
    expect(my.frame, 3.5);
    expect(ent_animate(my, "walk", 250, 0), 5);
    expect(ent_animate(my, "WALK", 50, anm_cycle), 4);
    expect(ent_animate(my, "walk", 100, anm_cycle), 2);
    expect(ent_animate(my, "walk", -12.5, anm_cycle), 5.5);
    expect(my.next_frame, 2);
    expect(ent_animate(my, "walk", 50, anm_skip), 3);
    expect(ent_animate(my, "run", 50, 0), 0);
    expect(ent_cycle("stand", 70), 1);
    expect_near(ent_blend("walk", 50, 25), 1.25, 0.01);
    expect(my.next_frame, 4);
    expect(ent_frame("walk", 50), 3.5);
    expect(my.frame, 3.5);
    expect_vec(ent_vertex(tip, 3), vec_for_vertex(other_tip, my, 3), 0);

    my = ent_create("sprite.bmp", NULL, NULL);
    expect(ent_alphaset(0, 1), 1);
    // The picture of the sprite's frame, 100 by 50.
    expect(bmap_width(bmap_for_entity(my, 0)), 100);
    expect(bmap_height(bmap_for_entity(my, 1)), 50);

    my = ent_create("arm.mdl", NULL, NULL);
    expect(ent_bones(my), 2);
    expect(ent_animate(my, "bend", 100, 0), -2);
    expect(my.frame, 1);
    vec_for_vertex(tip, my, 25);
    expect_near(tip.y, 20, 0.01);
    ent_animate(my, NULL, 0, 0);
    ent_bonerotate(my, "Shoulder", vector(0, 90, 0));
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(0, 0, 20), 0.01);
    ent_bonereset_branch(my, "shoulder");
    ent_bonemove(my, ent_bonename(my, NULL, 25), vector(5, 0, 0));
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(25, 0, 0), 0.01);
    expect(ent_bonescale(my, "knee", vector(2, 2, 2)), 0);

    ent_bonename(my, name, 25);
    expect_str(name, "elbow");
    // The string takes the name of the bone asked about, as the table spells it, and never the parent's.
    str_cpy(name, "?");
    expect(ent_boneparent(my, name, 2), 1);
    expect_str(name, "elbow");
    str_cpy(name, "SHOULDER");
    expect(ent_boneparent(my, name, 0), 0);
    expect_str(name, "shoulder");

    // A bone, or all of them, back where the scene left them.
    ent_bonereset(my, "elbow");
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(20, 0, 0), 0.01);
    ent_bonerotate(my, "shoulder", vector(0, 90, 0));
    ent_bonemove(my, "elbow", vector(5, 0, 0));
    ent_bonereset_all(my);
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(20, 0, 0), 0.01);
    // Turned about its own joint a bone stays where it is; about its parent's joint it swings round that.
    ent_bonerotate(my, "elbow", vector(0, 90, 0));
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(20, 0, 0), 0.01);
    ent_bonereset_all(my);
    ent_bonerotate_parent(my, "elbow", vector(0, 90, 0));
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(0, 0, 20), 0.01);
    // Only the first pose is shown. A second, made at rest by a turn of nothing, is blended into it: not at all below 1
    // percent, halfway at 50, wholly at 100.
    my.pose = 2;
    ent_bonerotate(my, "shoulder", vector(0, 0, 0));
    my.pose = 1;
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(0, 0, 20), 0.01);
    expect(ent_blendpose(my, 2, 1, 0.5), 1);
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(0, 0, 20), 0.01);
    expect(ent_blendpose(my, 2, 1, 50), 1);
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(10, 0, 10), 0.01);
    expect(ent_blendpose(my, 2, 1, 100), 1);
    expect_vec(vec_for_bone(tip, my, "elbow"), vector(20, 0, 0), 0.01);
    sys_exit(NULL);
}
