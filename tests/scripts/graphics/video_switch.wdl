// Opening the device and switching modes: the events run, bitmaps keep what was painted into them, and panels still
// show.
//@ video
//@ log D3D_Init Window: 800x600
//@ log D3D_Resize Window: 640x480
//@ log lost
//@ log reset
//@ size small.bmp 640 480
//@ area small.bmp 16 0 624 480 all 10 20 30 0
//@ area small.bmp 0 0 16 16 all 255 0 0 0
//@ size odd.png 333 222
include <expect.wdl>;

var video_aspect = 1.333;
var resets = 0;
var red[3] = 0, 0, 255;
var color[3];
bmap painted = "#16x16x32";
bmap canvas = "#32x32x32";
panel marker { bmap = painted; flags = SHOW; }

function device_lost() { diag("\nlost"); }
function device_reset() {
    diag("\nreset");
    resets += 1;
}

function main() {
    vec_set(screen_color, vector(30, 20, 10));
    wait(1);
    on_d3d_lost = device_lost;
    on_d3d_reset = device_reset;
    bmap_fill(painted, red, 100);

    // Targets that are still bound, three deep, must not hold up the reset.
    bmap_zbuffer(canvas);
    bmap_rendertarget(canvas, 0, 0);
    bmap_rendertarget(canvas, 0, 0);
    bmap_rendertarget(canvas, 0, 0);

    expect(video_switch(6, 0, 2), 6);
    expect(screen_size.x, 640);
    expect(resets, 1);
    expect(video_switch(13, 0, 0), 0);
    expect(video_set(640, 480, 0, 0), 1);
    expect(resets, 1);

    bmap_lock(painted, 0);
    pixel_to_vec(color, NULL, 8888, pixel_for_bmap(painted, 15, 15));
    bmap_unlock(painted);
    expect_vec(color, red, 0);
    expect(bmap_rendertarget(canvas, 0, 0), 1);
    bmap_rendertarget(NULL, 0, 0);
    wait(1);
    file_for_screen("small.bmp", -1);
    wait(1);

    expect(video_set(333, 222, 0, 0), 1);
    wait(1);
    file_for_screen("odd.png", -1);
    wait(1);
    sys_exit(NULL);
}
