// A video into a panel's bitmap arrives upright, and the stream ends with the file.
//@ video
//@ fixture halves.avi
//@ log halves.avi video opened
//@ area shot.png 12 12 60 20 all 255 0 0 24
//@ area shot.png 12 36 60 20 all 0 0 255 24
#include "expect.h"

BMAP* canvas = "#64x48x32";
PANEL* screen_panel = { pos_x = 10; pos_y = 10; bmap = canvas; flags = SHOW; }

COLOR* color_at(BMAP* canvas, var x, var y) {
    COLOR* color = vector(0, 0, 0);
    var alpha;
    var format = bmap_lock(canvas, 0);
    pixel_to_vec(color, &alpha, format, pixel_for_bmap(canvas, x, y));
    bmap_unlock(canvas);
    return color;
}

void main() {
    wait(1);
    bmap_fill(canvas, vector(0, 0, 0), 100);  // opaque: the video keeps the alpha that it finds
    var handle = media_play("halves.avi", canvas, 0);
    expect_true(handle != 0);
    expect_true(media_handle == handle);
    while (media_playing(handle) < 3) wait(1);
    wait(1);
    COLOR* top = color_at(canvas, 32, 4);
    expect_near(top->red, 255, 8);
    expect_near(top->blue, 0, 8);
    COLOR* bottom = color_at(canvas, 32, 44);
    expect_near(bottom->blue, 255, 8);
    expect_near(bottom->red, 0, 8);
    expect(num_mediastreams, 1);
    file_for_screen("shot.png", -1);
    wait(1);
    while (media_playing(handle) != 0) wait(1);
    expect(num_mediastreams, 0);
    expect(media_play("missing.avi", canvas, 0), 0);
    sys_exit(NULL);
}
