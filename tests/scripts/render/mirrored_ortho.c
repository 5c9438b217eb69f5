// An orthographic camera whose left extent lies right of its right one shows the scene mirrored: the cube on the
// camera's right appears at the left of the picture, where the mouse picks it.
//@ video
//@ fixture cube.mdl
//@ area shot.png 170 270 60 60 none 0 0 128 10
//@ area shot.png 560 260 80 80 all 0 0 128 10
//@ log done
#include "expect.h"

ENTITY* aside;

void main() {
    level_load(NULL);
    wait(1);
    camera->flags |= ORTHO;
    camera->left = 400;
    camera->right = -400;
    camera->bottom = -300;
    camera->top = 300;
    aside = ent_create("cube.mdl", vector(300, -200, 0), NULL);
    aside->scale_x = aside->scale_y = aside->scale_z = 2;
    aside->flags |= UNLIT;
    mouse_mode = 1;
    vec_set(&mouse_pos, vector(200, 300, 0));
    wait(3);
    expect_true(mouse_ent == aside);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
