// A PROCESS stage of the camera pushes the camera's picture through its material's effect, here one that inverts it;
// a stage that its material refuses leaves no material in use.
//@ video
//@ fixture cube.mdl
//@ pixel plain.png 400 40 0 0 128
//@ pixel inverted.png 400 40 255 255 127
//@ pixel inverted.png 400 300 155 255 255 40
//@ log done
#include "expect.h"
#include "cube_view.h"

var refuse(MATERIAL* material) { return 1; }

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = cube_in_view("cube.mdl");
    wait(2);
    file_for_screen("plain.png", -1);
    wait(2);

    MATERIAL* invert = mtl_create();
    expect(effect_load(invert, "technique t { pass p { ColorOp[0] = SelectArg1; ColorArg1[0] = Texture | Complement; } }"), 1);
    VIEW* post = view_create(10);
    post->flags |= PROCESS;
    post->material = invert;
    camera->stage = post;
    wait(3);
    file_for_screen("inverted.png", -1);
    wait(2);

    // A stage whose material refuses it leaves no material in use behind it.
    invert->event = refuse;
    invert->flags |= ENABLE_VIEW;
    wait(2);
    expect_true(render_d3dxeffect == NULL);
    expect_true(render_material == NULL);
    diag("\ndone");
    sys_exit(NULL);
}
