// Views, texts and entities let go of what a script removes: a view of the bitmap it draws into and the material it
// draws with, a text of the strings in its slots, a layer entity of the view it is drawn with and of its material, the
// level entity of its material. All go on drawing without them.
//@ video
//@ fixture cube.mdl
//@ log done
#include "expect.h"

void main() {
    level_load(NULL);
    wait(1);
    VIEW* inset = view_create(1);
    inset->flags |= SHOW;
    inset->bmap = bmap_createblack(64, 64, 32);
    VIEW* post = view_create(2);
    post->flags |= PROCESS;
    post->material = mtl_create();
    camera->stage = post;
    wait(2);

    BMAP* target = inset->bmap;
    expect(bmap_remove(target), 1);
    expect_true(inset->bmap == NULL);
    expect(ptr_remove(post->material), 1);
    expect_true(post->material == NULL);

    TEXT* label = txt_create(2, 1);
    label->flags |= SHOW;
    STRING* first = str_create("first");
    STRING* second = str_create("second");
    STRING** slots = label->slots;
    slots[0] = first;
    slots[1] = second;
    wait(1);
    expect(str_remove(first), 1);
    expect_true(slots[0] == NULL);
    expect_true(slots[1] == second);
    wait(2);

    ENTITY* layered = ent_createlayer("cube.mdl", 0, 1);
    VIEW* drawn_with = view_create(3);
    layered->owner = (long)drawn_with;
    layered->material = mtl_create();
    level_ent->material = mtl_create();
    wait(1);
    expect(ptr_remove(drawn_with), 1);
    expect(layered->owner, 0);
    expect(ptr_remove(layered->material), 1);
    expect_true(layered->material == NULL);
    expect(ptr_remove(level_ent->material), 1);
    expect_true(level_ent->material == NULL);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
