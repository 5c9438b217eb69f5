// A model changes to its lower level of detail beyond D3D_LODFACTOR percent of the far distance, and back only when
// 15 % nearer; a NOLOD view keeps the level it finds. With a far distance of 1000 the first step lies at 139.75.
//@ video
//@ fixture lod_cube.mdl
//@ area lod0.png 390 290 20 20 none 0 0 128
//@ area lod1.png 390 290 20 20 all 0 0 128
//@ area lod2.png 390 290 20 20 all 0 0 128
//@ area lod3.png 390 290 20 20 none 0 0 128
//@ area lod4.png 390 290 20 20 none 0 0 128
//@ log done
#include "expect.h"

void main() {
    level_load(NULL);
    wait(1);
    camera->clip_far = 1000;
    camera->arc = 10;
    vec_set(camera->pan, vector(0, 0, 0));
    ent_create("lod_cube.mdl", vector(0, 0, 0), NULL);
    // Shots 0 to 4: near, beyond the first step, back within it by less than 15 %, nearer still, and NOLOD.
    var distances[5] = {100, 200, 145, 120, 200};
    int i;
    for (i = 0; i < 5; i++) {
        if (i == 4) camera->flags |= NOLOD;
        vec_set(camera->x, vector(-distances[i], 0, 0));
        wait(3);
        file_for_screen("lod.png", i);
        wait(2);
    }
    diag("\ndone");
    sys_exit(NULL);
}
