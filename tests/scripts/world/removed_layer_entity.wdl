// A named layer entity that a script removes leaves its name, and the names that share it, empty, also after new layer
// entities and texts of its size have taken its memory: they read NULL, and a number display of the name's skill shows
// 0 as a display of a zero does.
//@ video
//@ fixture cube.mdl
//@ log done
include <expect.wdl>;

var zero = 0;
var differing = 0;
bmap shot = "#800x600x32";
entity marked { type = "cube.mdl"; layer = 1; skill1 = 555; }
entity* alias = marked;
panel zero_shown { pos_x = 10; pos_y = 40; digits(0, 0, "%8.0f", *, 1, zero); flags = SHOW; }
panel skill_shown { pos_x = 10; pos_y = 60; digits(0, 0, "%8.0f", *, 1, marked.skill1); flags = SHOW; }

// Counts the pixels in which the two displays of the last capture differ. A function that waits lets its caller run
// on, so the capture is the caller's.
function compare() {
    differing = 0;
    bmap_lock(shot, 0);
    var x = 0;
    var row = 0;
    while (row < 16) {
        x = 0;
        while (x < 200) {
            if (pixel_for_bmap(shot, 10 + x, 40 + row) != pixel_for_bmap(shot, 10 + x, 60 + row)) { differing += 1; }
            x += 1;
        }
        row += 1;
    }
    bmap_unlock(shot);
}

function main() {
    level_load(NULL);
    wait(3);
    bmap_for_screen(shot, 1, 0);
    wait(2);
    compare();
    expect_true(differing > 0);
    expect(alias.skill1, 555);

    ptr_remove(marked);
    wait(2);
    var i = 0;
    while (i < 200) {
        you = ent_createlayer("cube.mdl", 0, 1);
        you.skill1 = 777;
        str_create("#1395");  // a text as long as a layer entity's record
        i += 1;
    }
    wait(1);
    expect_true(marked == NULL);
    expect_true(alias == NULL);
    wait(1);
    bmap_for_screen(shot, 1, 0);
    wait(2);
    compare();
    expect(differing, 0);
    diag("\ndone");
    sys_exit(NULL);
}
