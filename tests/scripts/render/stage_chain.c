// A chain of stages behind the camera: a CHILD stage draws the scene again with the camera's place and field of view,
// from the entities that the camera collected, and a PROCESS stage behind it inverts what the child drew. A removed
// view is forgotten by the views and engine pointers that named it, and a chain of stages that leads back to its start
// draws each view once and lets the frame end.
//@ video
//@ fixture cube.mdl
//@ pixel chain.png 400 40 255 255 127
//@ pixel chain.png 400 300 155 255 255 40
//@ area cycle.png 380 280 40 40 none 0 0 128
//@ log done
#include "expect.h"
#include "cube_view.h"

var solid_views;

void count_view() { solid_views += 1; }

void main() {
    level_load(NULL);
    wait(1);
    cube_in_view("cube.mdl");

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

    // Removed views are forgotten by the views and the engine pointers that named them.
    camera->portal = post;
    light_view = post;
    ptr_remove(child);
    ptr_remove(post);
    expect_true(camera->portal == NULL);
    expect_true(camera->stage == NULL);
    expect_true(light_view == NULL);
    wait(2);

    // camera -> first -> second -> camera
    VIEW* first = view_create(3);
    VIEW* second = view_create(4);
    first->flags |= CHILD;
    second->flags |= CHILD;
    camera->stage = first;
    first->stage = second;
    second->stage = camera;
    wait(2);
    solid_views = 0;
    wait(1);
    expect(solid_views, 3);
    file_for_screen("cycle.png", -1);
    wait(2);

    VIEW* old_camera = camera;
    ptr_remove(old_camera);
    expect_true(camera == NULL);
    expect_true(second->stage == NULL);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
