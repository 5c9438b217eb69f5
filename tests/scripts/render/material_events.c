// Material events that veto: a view material with ENABLE_VIEW keeps its view from drawing anything but its clear
// colour, and an entity material with ENABLE_TREE keeps its entity out of the view, with `my` set to the entity.
//@ video
//@ fixture cube.mdl
//@ area shown.png 380 280 40 40 none 0 0 128
//@ area refused.png 380 280 40 40 all 0 0 128
//@ area hidden.png 380 280 40 40 all 0 0 128
//@ log done
#include "expect.h"
#include "cube_view.h"

var refusing;
ENTITY* asked;

var view_event(MATERIAL* material) { return refusing; }

var tree_event(MATERIAL* material) {
    asked = my;
    return refusing;
}

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = cube_in_view("cube.mdl");

    MATERIAL* seen = mtl_create();
    seen->event = view_event;
    seen->flags |= ENABLE_VIEW;
    camera->material = seen;
    wait(3);
    file_for_screen("shown.png", -1);
    wait(2);
    refusing = 1;
    wait(3);
    file_for_screen("refused.png", -1);
    wait(2);
    camera->material = NULL;

    MATERIAL* skin = mtl_create();
    skin->event = tree_event;
    skin->flags |= ENABLE_TREE;
    cube->material = skin;
    wait(3);
    expect_true(asked == cube);
    expect(num_visents, 0);
    file_for_screen("hidden.png", -1);
    wait(2);
    refusing = 0;
    wait(3);
    expect(num_visents, 1);
    diag("\ndone");
    sys_exit(NULL);
}
