// A script's lock holds until its own bmap_unlock, whatever the engine does with the bitmap in between, and a file
// that bmap_load cannot read leaves the bitmap as it was.
//@ video
//@ write broken.png this is no picture
//@ log done
#include "expect.h"

BMAP* painted(long pixel) {
    BMAP* bitmap = bmap_createblack(4, 4, 32);
    bmap_lock(bitmap, 0);
    pixel_to_bmap(bitmap, 0, 0, pixel);
    bmap_unlock(bitmap);
    return bitmap;
}

// Whether the bitmap is still locked: a written pixel reads back, and stays when the lock is lifted.
void expect_still_locked(BMAP* bitmap, long pixel) {
    expect_true(pixel_for_bmap(bitmap, 0, 0) == pixel);
    expect_true(pixel_to_bmap(bitmap, 1, 0, 0xFF112233) == 0xFF112233);
    bmap_unlock(bitmap);
    bmap_lock(bitmap, 0);
    expect_true(pixel_for_bmap(bitmap, 1, 0) == 0xFF112233);
    bmap_unlock(bitmap);
}

void main() {
    wait(1);

    // Both ends of a blit, and a bitmap blitted into itself.
    BMAP* source = painted(0xFF000007);
    BMAP* target = bmap_createblack(8, 4, 32);
    bmap_lock(source, 0);
    bmap_lock(target, 0);
    expect_true(bmap_blit(target, source, vector(4, 0, 0), NULL) == target);
    expect_still_locked(source, 0xFF000007);
    bmap_lock(target, 0);
    expect_true(pixel_for_bmap(target, 4, 0) == 0xFF000007);
    expect_still_locked(target, 0);
    bmap_lock(source, 0);
    expect_true(bmap_blitpart(source, source, vector(2, 2, 0), NULL, NULL, vector(1, 1, 0)) == source);
    expect_true(pixel_for_bmap(source, 2, 2) == 0xFF000007);
    expect_still_locked(source, 0xFF000007);

    // A conversion locks the texture that it made; a save and an alpha channel keep the one there is.
    BMAP* converted = painted(0xFF000007);
    bmap_lock(converted, 0);
    expect_true(bmap_to_mipmap(converted) == converted);
    expect_still_locked(converted, 0xFF000007);
    bmap_lock(converted, 0);
    expect_true(bmap_to_format(converted, 8888) == converted);
    expect_still_locked(converted, 0xFF000007);
    bmap_lock(converted, 0);
    expect_true(bmap_save(converted, "locked.tga") == converted);
    expect_still_locked(converted, 0xFF000007);
    bmap_lock(converted, 0);
    expect_true(bmap_to_alpha(converted, 10) == converted);
    expect_true(pixel_for_bmap(converted, 0, 0) != 0);
    expect_true(bmap_fill(converted, vector(7, 0, 0), 100) == converted);
    expect_still_locked(converted, 0xFF000007);

    // A picture loaded into a locked bitmap is what the lock then reads.
    bmap_lock(target, 0);
    expect_true(bmap_load(target, "locked.tga", 1) == target);
    expect_still_locked(target, 0xFF000007);

    // No file, or one that is no picture: the malfunction of bmap_create, and the old picture stays.
    expect_true(bmap_create("missing.png") == NULL);
    expect_true(bmap_load(source, "missing.png", 0) == NULL);
    expect_true(bmap_load(source, "broken.png", 1) == NULL);
    expect(bmap_width(source), 4);
    bmap_lock(source, 0);
    expect_true(pixel_for_bmap(source, 0, 0) == 0xFF000007);
    bmap_unlock(source);
    diag("\ndone");
    sys_exit(NULL);
}
