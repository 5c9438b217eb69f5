// A saved game may name objects that the script has removed before it loads the game again: the bitmaps of views and
// panels, the strings of a text's slots, the materials of views and layer entities. The load goes on, each of those
// comes back empty, and everything else is restored.
//@ fixture cube.mdl
//@ log done
#include "expect.h"

var score = 0;

// Saves, then changes the variable, so that a load shows that it restored.
void save_and_change(char* name, long mode) {
    score = 1;
    expect(game_save(name, 1, mode), 1);
    score = 2;
}

void main() {
    level_load(NULL);
    wait(1);
    BMAP* other = bmap_createblack(8, 8, 24);
    VIEW* inset = view_create(1);
    inset->arc = 40;
    inset->bmap = bmap_createblack(64, 64, 24);
    camera->bmap = bmap_createblack(64, 64, 24);
    PANEL* gauge = pan_create("pos_x = 10;", 1);
    gauge->bmap = bmap_createblack(32, 32, 24);
    TEXT* label = txt_create(2, 1);
    STRING** slots = label->slots;
    STRING* first = str_create("first");
    STRING* second = str_create("second");
    slots[0] = first;
    slots[1] = second;
    wait(1);

    save_and_change("bitmaps", SV_ALL);
    inset->arc = 70;
    gauge->pos_x = 300;
    expect(bmap_remove(inset->bmap), 1);
    expect(bmap_remove(camera->bmap), 1);
    expect(bmap_remove(gauge->bmap), 1);
    expect(str_remove(first), 1);
    inset->bmap = other;
    camera->bmap = other;
    gauge->bmap = other;
    slots[0] = second;
    expect(game_load("bitmaps", 1), 1);
    expect(score, 1);
    expect(inset->arc, 40);
    expect(gauge->pos_x, 10);
    expect_true(inset->bmap == NULL);
    expect_true(camera->bmap == NULL);
    expect_true(gauge->bmap == NULL);
    expect_true(slots[0] == NULL);
    expect_true(slots[1] == second);

    // Removing a material changes the number of materials, which the materials' own section must match.
    inset->material = mtl_create();
    ENTITY* layered = ent_createlayer("cube.mdl", 0, 1);
    layered->material = mtl_create();
    layered->x = 12;
    wait(1);
    save_and_change("materials", SV_VIEWS + SV_VARS);
    layered->x = 30;
    expect(ptr_remove(inset->material), 1);
    expect(ptr_remove(layered->material), 1);
    // A new material could take the index, and so the handle, of one that is gone.
    inset->material = mat_model;
    layered->material = mat_model;
    expect(game_load("materials", 1), 1);
    expect(score, 1);
    expect(layered->x, 12);
    expect_true(inset->material == NULL);
    expect_true(layered->material == NULL);
    diag("\ndone");
    sys_exit(NULL);
}
