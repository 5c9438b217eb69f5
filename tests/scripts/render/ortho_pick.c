// An orthographic camera, one unit to a pixel, sees two unlit cubes side by side at their true size, and the mouse
// picks each along a straight ray; a perspective view would show the right one farther out, with nothing at 600.
//@ video
//@ fixture cube.mdl
//@ pixel shot.png 400 300 0 0 0
//@ pixel shot.png 600 300 0 0 0
//@ area shot.png 480 250 60 100 all 0 0 128 10
//@ area shot.png 660 250 100 100 all 0 0 128 10
//@ log done
#include "expect.h"

ENTITY* ahead;
ENTITY* aside;

void main() {
    level_load(NULL);
    wait(1);
    camera->flags |= ORTHO;
    camera->left = -400;
    camera->right = 400;
    camera->bottom = -300;
    camera->top = 300;
    ahead = ent_create("cube.mdl", vector(300, 0, 0), NULL);
    aside = ent_create("cube.mdl", vector(300, -200, 0), NULL);
    ahead->scale_x = ahead->scale_y = ahead->scale_z = 2;
    aside->scale_x = aside->scale_y = aside->scale_z = 2;
    ahead->flags |= UNLIT;
    aside->flags |= UNLIT;
    mouse_mode = 1;

    // On each cube, above the first, and between the two.
    var spots[8] = {600, 300, 400, 300, 400, 200, 500, 300};
    ENTITY* wanted[4];
    wanted[0] = aside;
    wanted[1] = ahead;
    wanted[2] = NULL;
    wanted[3] = NULL;
    int i;
    for (i = 0; i < 4; i++) {
        vec_set(&mouse_pos, vector(spots[2 * i], spots[2 * i + 1], 0));
        wait(3);
        expect_true(mouse_ent == wanted[i]);
    }
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
