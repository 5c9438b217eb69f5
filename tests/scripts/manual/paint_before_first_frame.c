// A Quill main runs before the device exists: a bitmap painted then is refused with a malfunction that names the
// painting function, and after one wait the same call paints.
//@ video
//@ box ok Malfunction W1507: Video functions not available before first frame in paint
#include "expect.h"

BMAP* square;

var paint() { return bmap_fill(square, vector(0, 200, 0), 100); }

long green_of(BMAP* bitmap) {
    bmap_lock(bitmap, 0);
    long pixel = pixel_for_bmap(bitmap, 4, 4);
    bmap_unlock(bitmap);
    return pixel;
}

void main() {
    square = bmap_createblack(16, 16, 32);
    expect(paint(), 0);
    wait(1);
    expect_true(paint() != 0);
    COLOR color;
    pixel_to_vec(color, NULL, 8888, green_of(square));
    expect_vec(color, vector(0, 200, 0), 1);
    sys_exit(NULL);
}
