// Creating, changing and removing entities, also from within their own actions and events.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ fixture walker.mdl
//@ fixture layered_cube.mdl
include <expect.wdl>;

entity* first;
entity* second;
var ticks;
var frames;
var old_handle;

action counts {
    my.parent = you;
    while (1) {
        ticks += 1;
        wait(1);
    }
}

action creates { second = ent_create("cube.mdl", vector(1, 2, 3), counts); }

action vanishes {
    if (my.x > 0) { wait(2); }
    ent_remove(my);
    wait(1);
    fail("the action of a removed entity went on");
}

action leaves {
    my = NULL;
    level_load("room.wmb");
    wait(1);
    ticks = -1;
}

function on_each_frame() {
    frames += event_type == event_frame;
    if (frames == 3) { ent_remove(my); }
}

function main() {
    level_load("room.wmb");
    first = ent_create("cube.mdl", NULL, creates);
    expect_vec(second.x, vector(1, 2, 3), 0);
    expect_true(second.parent == first);
    expect(ticks, 1);
    expect_true(first.dynamic == on && first.native == on && first.local == off && first.narrow == on && first.fat == off);
    expect_true(ent_next(NULL) == second && ent_next(second) == first);

    // Scripts write fields; the frame's placement does the rest.
    first.scale_x = 0;
    first.scale_z = 3;
    wait(1);
    expect(first.scale_x * 1024, 5);
    expect(first.max_z, 48);
    expect(ent_morph(first, "walker.mdl"), 1);
    expect(ent_frames(first), 5);
    expect(ent_morph(first, "layered_cube.mdl"), 1);
    expect(ent_skins(first), 4);
    expect(ent_reload(first), 1);
    expect(ent_skins(first), 4);
    ent_morph(first, "walker.mdl");
    you = ent_createlocal("cube.mdl", vector(0, 0, 50), NULL);
    expect_true(you.local == on && ent_skins(you) == 1);
    ent_remove(you);

    old_handle = handle(second);
    you = second;
    ent_remove(second);
    expect_true(second == NULL && you == NULL && ptr_for_handle(old_handle) == NULL);
    expect_true(ent_next(NULL) == first);
    ticks = 0;
    wait(2);
    expect(ticks, 0);
    expect_true(ptr_for_handle(old_handle) == NULL);

    expect_true(ent_create("cube.mdl", NULL, vanishes) == NULL);
    ent_create("cube.mdl", vector(1, 0, 0), vanishes);
    second = ent_create("", NULL, counts);
    expect_true(second.local == on && ent_type(second) == 0 && ticks == 1);

    first.event = on_each_frame;
    first.enable_frame = on;
    wait(5);
    expect(frames, 3);
    expect_true(first == NULL);

    expect_true(ent_create("cube.mdl", NULL, leaves) == NULL);
    expect_true(ent_next(NULL) == NULL);

    // An action that has let go of its entity outlives it, and so does a function that only borrows one.
    my = ent_create("cube.mdl", NULL, NULL);
    wait(1);
    ent_remove(my);
    wait(1);
    expect(ticks, -1);
    sys_exit(NULL);
}
