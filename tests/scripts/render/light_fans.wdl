// A red lamp 20 units above the middle of a large floor face lights the floor only at its vertices. With D3D_LIGHTRES
// the face is drawn about a vertex in its middle, which the lamp lights; without, its corners are out of the lamp's
// reach and the middle stays grey.
//@ video
//@ fixture tree_hall.wmb
//@ area centred.png 390 290 20 20 all 255 128 128 40
//@ area corners.png 390 290 20 20 all 128 128 128 24
//@ log done
include <expect.wdl>;

entity* lamp;

function main() {
    sun_light = 0;
    level_load("tree_hall.wmb");
    wait(1);
    vec_set(camera.x, vector(0, 0, 250));
    vec_set(camera.pan, vector(0, -90, 0));
    lamp = ent_create(NULL, vector(0, 0, 20), NULL);
    lamp.lightrange = 200;
    lamp.red = 255;
    lamp.green = 0;
    lamp.blue = 0;
    d3d_lightres = 1;
    wait(3);
    file_for_screen("centred.png", -1);
    wait(2);
    d3d_lightres = 0;
    wait(3);
    file_for_screen("corners.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
