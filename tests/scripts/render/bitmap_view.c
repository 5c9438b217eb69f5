// A second view draws the grey hall with the red cube, which the screen's view turns away from, into a bitmap; the
// screen's view shows that bitmap in its corner after its entities.
//@ video
//@ fixture hall.wmb
//@ fixture cube.mdl
//@ area shot.png 2 2 16 16 all 128 128 128 10
//@ pixel shot.png 64 64 200 0 0 40
//@ area shot.png 300 300 200 200 all 128 128 128 10
//@ log done
#include "expect.h"

BMAP* target_map;
VIEW* inset;
ENTITY* cube;

void show_inset() {
    if (render_view == camera) draw_quad(target_map, vector(0, 0, 0), NULL, NULL, NULL, NULL, 100, 0);
}

void main() {
    level_load("hall.wmb");
    wait(1);
    target_map = bmap_createblack(128, 128, 32);
    inset = view_create(1);
    inset->bmap = target_map;
    inset->flags |= SHOW;
    vec_set(&camera->x, vector(-400, 0, 128));
    camera->pan = 180;
    vec_set(&inset->x, vector(-400, 0, 128));
    cube = ent_create("cube.mdl", vector(-340, 0, 128), NULL);
    render_entities = show_inset;
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
