// Debug lines over meshes: D3D_LINES 1 draws the triangles of the level's meshes in red and the standard box of a FAT
// entity in light blue; `watched` draws the triangles of the entity it names, and its box.
//@ video
//@ fixture hall.wmb
//@ fixture cube.mdl
//@ fixture green_cube.mdl
//@ area plain.png 0 0 800 100 none 255 0 0 60
//@ area plain.png 670 150 70 210 none 0 136 255 60
//@ area plain.png 150 260 85 80 none 255 0 0 60
//@ area lines.png 0 0 800 100 some 255 0 0 60
//@ area lines.png 670 150 70 210 some 0 136 255 60
//@ area watched.png 150 260 85 80 some 255 0 0 60
//@ area watched.png 0 0 800 100 none 255 0 0 60
//@ log done
include <expect.wdl>;

entity* fat;
entity* green;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    fat = ent_create("cube.mdl", vector(-200, -60, 128), NULL);
    fat.narrow = off;  // with both bits it would show its own box
    fat.fat = on;
    green = ent_create("green_cube.mdl", vector(-200, 60, 128), NULL);
    wait(3);
    file_for_screen("plain.png", -1);
    wait(2);
    d3d_lines = 1;
    wait(3);
    file_for_screen("lines.png", -1);
    wait(2);
    d3d_lines = 0;
    watched = green;
    wait(3);
    file_for_screen("watched.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
