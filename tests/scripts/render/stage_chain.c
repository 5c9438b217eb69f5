// A chain of stages behind the camera: a CHILD stage draws the scene again with the camera's place and field of view,
// from the entities that the camera collected, and a PROCESS stage behind it inverts what the child drew.
//@ video
//@ fixture cube.mdl
//@ pixel chain.png 400 40 255 255 127
//@ pixel chain.png 400 300 155 255 255 40
//@ log done
#include "expect.h"

var solid_views;

void count_view() { solid_views += 1; }

void main() {
    level_load(NULL);
    wait(1);
    vec_set(camera->x, vector(-100, 0, 0));
    ent_create("cube.mdl", vector(0, 0, 0), NULL);

    MATERIAL* invert = mtl_create();
    expect(effect_load(invert, "technique t { pass p { ColorOp[0] = SelectArg1; ColorArg1[0] = Texture | Complement; } }"), 1);
    VIEW* child = view_create(5);
    child->flags |= CHILD;
    child->x = 999;
    child->arc = 10;
    VIEW* post = view_create(10);
    post->flags |= PROCESS;
    post->material = invert;
    camera->stage = child;
    child->stage = post;
    render_solid = count_view;
    wait(3);

    expect(child->x, camera->x);
    expect(child->arc, camera->arc);
    // Both views draw entities, but only the camera looks for them.
    solid_views = 0;
    wait(1);
    expect(solid_views, 2);
    expect(num_visents, 1);
    file_for_screen("chain.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
