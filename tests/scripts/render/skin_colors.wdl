// A skin that brings its own colours lights the model with them: the white cube whose skin is blue for light and
// shade shows blue, beside a white cube of plain skin that shows the light's own grey.
//@ video
//@ fixture hall.wmb
//@ fixture white_cube.mdl
//@ fixture blue_lit_cube.mdl
//@ area shot.png 580 260 90 80 none 204 204 204 40
//@ area shot.png 580 260 90 80 some 0 0 255 40
//@ area shot.png 130 260 90 80 some 204 204 204 40
//@ log done
include <expect.wdl>;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    ent_create("white_cube.mdl", vector(-200, 60, 128), NULL);
    ent_create("blue_lit_cube.mdl", vector(-200, -60, 128), NULL);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
