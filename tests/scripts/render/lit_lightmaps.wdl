// A dynamic light adds to the lightmap of the level's surfaces, in the light pool of a level of meshes and through
// the device's slots. The floor's checker is 166 and 116 grey under its lightmap; a red lamp beside the cube adds to
// its red alone.
//@ video
//@ fixture rooms.wmb
//@ fixture cube.mdl
//@ log done
//@ area dark.png 50 450 100 100 some 166 163 166 4
//@ area dark.png 50 450 100 100 none 227 163 166 20
//@ area pool.png 50 450 100 100 some 227 163 166 8
//@ area pool.png 50 450 100 100 none 166 163 166 20
//@ area pool.png 50 450 100 100 none 116 114 116 20
//@ area slots.png 50 450 100 100 some 227 163 166 8
//@ area slots.png 50 450 100 100 none 166 163 166 20
//@ area slots.png 50 450 100 100 none 116 114 116 20
include <expect.wdl>;

entity* lamp;

function look_and_light() {
    vec_set(camera.x, vector(-256, -100, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    you = ent_create("cube.mdl", vector(-256, -100, 16), NULL);
    lamp = ent_create(NULL, vector(-256, -140, 40), NULL);
    lamp.red = 255;
    lamp.green = 0;
    lamp.blue = 0;
}

function main() {
    level_load("rooms.wmb");
    wait(1);
    look_and_light();
    wait(3);
    file_for_screen("dark.png", -1);
    wait(1);
    lamp.lightrange = 500;
    wait(3);
    file_for_screen("pool.png", -1);
    wait(1);
    patch = 8;
    level_load("rooms.wmb");
    wait(1);
    look_and_light();
    lamp.lightrange = 500;
    wait(3);
    file_for_screen("slots.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
