// Two entities of one boned arm, seen from above: the one whose elbow is turned shows its forearm across, the other
// along its upper arm, and the posed vertices say the same.
//@ video
//@ fixture hall.wmb
//@ fixture arm.mdl
//@ area shot.png 113 180 20 30 all 0 160 0 100
//@ area shot.png 665 180 20 30 none 0 160 0 100
//@ area shot.png 580 290 30 20 all 0 160 0 100
//@ log done
include <expect.wdl>;

entity* straight;
entity* bent;
var tip_straight[3];
var tip_bent[3];
var vertex = 25;
var farthest = 0;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(20, 0, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    straight = ent_create("arm.mdl", vector(0, 40, 100), NULL);
    bent = ent_create("arm.mdl", vector(0, -40, 100), NULL);
    ent_bonerotate(bent, "elbow", vector(90, 0, 0));
    wait(3);
    // The upper arms lie 80 apart; the forearms' vertices do not.
    while (vertex <= 48) {
        vec_for_vertex(tip_straight, straight, vertex);
        vec_for_vertex(tip_bent, bent, vertex);
        tip_straight.y -= 80;
        farthest = max(farthest, vec_dist(tip_straight, tip_bent));
        vertex += 1;
    }
    expect_true(farthest > 15);
    vec_for_vertex(tip_straight, straight, 1);
    vec_for_vertex(tip_bent, bent, 1);
    expect_near(tip_straight.y - tip_bent.y, 80, 0.01);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
