// A saved game that no longer fits the panels, texts, materials, views or layer entities that exist is refused whole:
// the variables keep the values they had, and no object takes another's record.
//@ box ok W1508
//@ box ok W1508
//@ box ok W1508
//@ box ok W1508
//@ box ok W1508
//@ box ok W1508
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

var score;
panel gauge { pos_x = 10; pos_y = 20; alpha = 70; flags = SHOW; }
VIEW* side;
PANEL* extra;
MATERIAL* shine;

// Saves, then changes the variable, so that a load that restores anything shows it.
function save_and_change(name) {
    score = 1;
    expect(game_save(name, 1, SV_ALL), 1);
    score = 2;
}

function expect_unchanged() {
    expect(score, 2);
    expect(gauge.pos_x, 10);
    expect(gauge.alpha, 70);
    expect(camera.arc, 50);
    expect(mat_model.ambient_blue, 0);
}

function main() {
    mat_model.ambient_blue = 0;
    camera.arc = 50;

    save_and_change("panel");
    extra = pan_create("pos_x = 300; alpha = 40; flags = SHOW;", 2);
    expect(game_load("panel", 1), 0);
    expect_unchanged();
    expect(extra.pos_x, 300);
    expect(extra.alpha, 40);
    expect(extra.visible, on);

    save_and_change("text");
    txt_create(2, 1);
    expect(game_load("text", 1), 0);
    expect_unchanged();

    save_and_change("material");
    shine = mtl_create();
    shine.ambient_blue = 77;
    expect(game_load("material", 1), 0);
    expect_unchanged();
    expect(shine.ambient_blue, 77);

    save_and_change("more_views");
    side = view_create(1);
    side.arc = 33;
    side.size_x = 64;
    side.visible = on;
    expect(game_load("more_views", 1), 0);
    expect_unchanged();
    expect(side.arc, 33);
    expect(side.size_x, 64);
    expect(side.visible, on);

    save_and_change("layer_entity");
    you = ent_createlayer("cube.mdl", 0, 4);
    you.x = 12;
    expect(game_load("layer_entity", 1), 0);
    expect_unchanged();
    expect(you.x, 12);

    save_and_change("fewer_views");
    ptr_remove(side);
    expect(game_load("fewer_views", 1), 0);
    expect_unchanged();

    // With the objects as they were saved, the same file loads.
    score = 1;
    expect(game_save("same", 1, SV_ALL), 1);
    score = 2;
    expect(game_load("same", 1), 1);
    expect(score, 1);
    diag("\ndone");
    sys_exit(NULL);
}
