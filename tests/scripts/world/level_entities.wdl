// The entities of a level file: their fields, actions and parents, and those inside a map entity.
//@ fixture yard.wmb
//@ fixture door.wmb
//@ fixture cube.mdl
//@ file guard.txt is "10 1 7 "
include <expect.wdl>;

entity* crate;
var first_handle;
var progress;

action guard {
    var file;
    file = file_open_write("guard.txt");
    file_var_write(file, my.pan);
    file_var_write(file, my.scale_x);
    file_var_write(file, my.skill1);
    file_close(file);
}

function note_progress(percent) { progress = percent; }

function main() {
    // A level without a camera of its own leaves the view at the origin.
    vec_set(camera.x, vector(50, 60, 70));
    camera.pan = 30;
    level_load("door.wmb");
    expect_vec(camera.x, nullvector, 0);
    expect_vec(camera.pan, nullvector, 0);

    on_level = note_progress;
    level_load("yard.wmb");
    expect(progress, 100);
    expect(ent_type(NULL), 2);
    expect(ent_status(NULL, 16), 1);

    crate = ent_for_name("CRATE");
    first_handle = handle(crate);
    expect_true(crate.dynamic == off && crate.translucent == on);
    expect(crate.alpha, 30);
    expect(crate.albedo, 0);

    you = ent_for_name("guard");
    expect_true(you.dynamic == on && you.parent == crate);
    expect(you.scale_y, 2);
    expect_str(you.string1, "halt");
    expect(path_nextnode(you, 1, 2), 3);

    you = ent_for_name("knob");
    expect_true(you.parent == ent_for_name("door"));
    expect_vec(you.x, vector(0, -180, 32), 0.01);
    expect(you.pan, 90);
    you = you.parent;
    expect(ent_type(you), 2);
    expect_true(you.polygon == on);
    expect(you.max_x, 96);
    expect_true(ent_for_name("nobody") == NULL);
    wait(2);

    // The same level again: old pointers are gone, and the slots are the same.
    map_subents = 0;
    level_load("yard.wmb");
    expect_true(crate == NULL && you == NULL);
    expect(handle(ent_for_name("crate")), first_handle);
    expect_true(ent_for_name("knob") == NULL);
    sys_exit(NULL);
}
