// Bodies meet the level, static entities and each other, and their events run.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* box;
entity* block;
entity* other;
var blocked;
var met_block;
var impacts;
var left;
var slid;

function on_box() {
    if (event_type == EVENT_BLOCK) { blocked += 1; }
    if (event_type == EVENT_ENTITY && you == block) { met_block += 1; }
    if (event_type == EVENT_FRICTION) { slid += 1; }
}

function on_block() {
    if (event_type == EVENT_IMPACT && you == box) { impacts += 1; }
}

// Removes its entity, and with it the body, from the middle of the collision pass.
function vanish() {
    if (event_type == EVENT_BLOCK) { ent_remove(me); }
}

// Loads another level, and so closes the physics world, from the middle of the collision pass.
function leave() {
    if (event_type == EVENT_BLOCK) {
        left += 1;
        level_load("room.wmb");
    }
}

// Puts my at a height, at rest.
function drop(height) {
    my.z = height;
    phent_clearvelocity(my);
    phent_enable(my, 1);
}

function main() {
    fps_max = 70;
    fps_lock = 1;
    wait(1);
    level_load("room.wmb");
    ph_setgravity(vector(0, 0, -386));

    // A 10-unit cube comes to rest on the floor at 0.
    box = ent_create("cube.mdl", vector(0, 0, 50), NULL);
    vec_fill(box.scale_x, 10 / 32);
    wait(1);
    expect(phent_settype(box, PH_RIGID, PH_BOX), 1);
    box.enable_block = on;
    box.enable_entity = on;
    box.event = on_box;
    wait(140);
    expect_near(box.z, 5, 0.2);
    expect_true(blocked > 0);
    // At rest it has fallen asleep, and so takes no part in the collision pass.
    expect(ph_num_contacts, 0);
    expect(slid, 0);

    // Sliding over the floor at or above the bounce speed gives EVENT_FRICTION.
    box.enable_friction = on;
    phent_setelasticity(box, 50, 10);
    phent_addvelcentral(box, vector(100, 0, 0));
    wait(5);
    expect_true(slid > 0);
    box.enable_friction = off;
    box.x = 0;

    // On a static entity it gets EVENT_ENTITY, and the entity EVENT_IMPACT.
    block = ent_create("cube.mdl", vector(200, 0, 16), NULL);
    block.enable_impact = on;
    block.event = on_block;
    box.x = 200;
    me = box;
    drop(60);
    wait(140);
    expect_near(box.z, 37, 0.3);
    expect_true(met_block > 0);
    expect_true(impacts > 0);

    // Bodies of group 2 pass through each other; of group 1 they collide.
    other = ent_create("cube.mdl", vector(-200, 0, 16), NULL);
    expect(phent_settype(other, PH_RIGID, PH_BOX), 1);
    phent_setmass(other, 0, PH_BOX);
    box.x = -200;
    me = box;
    drop(60);
    wait(140);
    expect_near(other.z, 16, 0.01);
    expect_near(box.z, 5, 0.2);
    phent_setmass(other, 1, PH_BOX);
    me = other;
    drop(16);
    me = box;
    drop(60);
    wait(140);
    expect_near(box.z, 37, 0.3);
    phent_setgroup(box, 2);
    phent_setgroup(other, 2);
    me = box;
    drop(60);
    wait(140);
    expect_near(box.z, 5, 0.2);
    // So does a static entity that is given the group without being a body.
    expect(phent_setgroup(block, 2), 1);
    box.x = 200;
    drop(60);
    wait(140);
    expect_near(box.z, 5, 0.2);

    you = ent_create("cube.mdl", vector(300, 300, 50), NULL);
    wait(1);
    phent_settype(you, PH_RIGID, PH_BOX);
    you.enable_block = on;
    you.event = vanish;
    wait(1);
    expect(ph_num_bodies, 3);
    // The pairs that the last step's pass looked at: at least box with block, which it rests beside.
    expect_true(ph_num_collisions >= 1);
    wait(100);
    expect(ph_num_bodies, 2);
    expect_near(box.z, 5, 0.2);

    box.enable_block = on;
    box.event = leave;
    me = box;
    drop(10);
    // A task whose me is removed ends at its next wait.
    me = NULL;
    wait(30);
    expect(left, 1);
    expect(ph_num_bodies, 0);
    expect_true(ent_next(NULL) == NULL);
    sys_exit(NULL);
}
