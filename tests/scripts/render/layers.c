// A model on a 2D layer stands in front of the camera over the level, a script sky of the dome kind replaces the
// level's sky, and a view that a render event removes is drawn no more while the frame goes on.
//@ video
//@ fixture sky_hall.wmb
//@ fixture cube.mdl
//@ fixture sprite.bmp
//@ pixel shot.png 400 300 200 0 0 30
//@ area shot.png 10 10 100 60 none 64 160 255 24
//@ area shot.png 10 400 100 100 all 128 128 128 10
//@ log done
#include "expect.h"

ENTITY* weapon;
ENTITY* clouds;
VIEW* doomed;
var removals = 0;

void remove_doomed() {
    if (doomed != NULL && render_view == doomed) {
        ptr_remove(doomed);
        doomed = NULL;
        removals += 1;
    }
}

void main() {
    level_load("sky_hall.wmb");
    wait(1);
    vec_set(&camera->x, vector(0, 0, 128));
    camera->pan = 0;
    weapon = ent_createlayer("cube.mdl", 0, 1);
    vec_set(&weapon->x, vector(100, 0, 0));
    clouds = ent_createlayer("sprite.bmp", SKY | DOME, 1);
    doomed = view_create(5);
    doomed->flags |= SHOW;
    render_solid = remove_doomed;
    wait(3);
    expect(removals, 1);
    expect_true(sky_cube_level == NULL);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
