// How the faces of a level can be drawn: plain; with RENDER_INFLATE 4, which moves the corners of the red block's
// face out by 4 pixels on the screen, diagonally; with D3D_LINES, which draws red outlines over them, here the left
// side of the far wall about x = 12, and with its 2.0 bit shows the lightmaps alone, grey; and in a WIREFRAME view,
// which draws the outlines alone.
//@ video
//@ fixture block_hall.wmb
//@ area plain.png 287 280 1 40 none 255 0 0 40
//@ area plain.png 511 280 1 40 none 255 0 0 40
//@ area plain.png 300 220 200 160 all 255 0 0 40
//@ area inflated.png 287 280 1 40 all 255 0 0 40
//@ area inflated.png 511 280 1 40 all 255 0 0 40
//@ area plain.png 8 290 10 20 none 255 0 0 40
//@ area lines.png 8 290 10 20 some 255 0 0 10
//@ area lines.png 300 220 200 160 all 255 0 0 40
//@ area light.png 300 220 200 160 all 128 128 128 16
//@ area wire.png 300 220 200 160 none 255 0 0 40
//@ area wire.png 300 220 200 160 none 128 128 128 40
//@ area wire.png 286 250 6 100 some 255 0 0 40
//@ log done
include <expect.wdl>;

function main() {
    level_load("block_hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    wait(3);
    file_for_screen("plain.png", -1);
    wait(2);
    render_inflate = 4;
    wait(3);
    file_for_screen("inflated.png", -1);
    wait(2);
    render_inflate = 0;
    d3d_lines = 1;
    wait(3);
    file_for_screen("lines.png", -1);
    wait(2);
    d3d_lines = 2;
    wait(3);
    file_for_screen("light.png", -1);
    wait(2);
    d3d_lines = 0;
    camera.wireframe = on;
    wait(3);
    file_for_screen("wire.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
