// Painting into bitmaps, converting and purging them, and saving and loading them.
//@ video
//@ box ok not available before first frame
//@ area saved.png 0 0 8 4 all 0 128 255 0
//@ log bmap_rendertarget:
//@ fixture picture.bmp
#include "expect.h"

BMAP* declared = "#8x4x24";

long pixel_of(BMAP* bitmap, var x, var y) {
    bmap_lock(bitmap, 0);
    long pixel = pixel_for_bmap(bitmap, x, y);
    bmap_unlock(bitmap);
    return pixel;
}

void main() {
    expect(bmap_width(declared), 8);
    expect(bmap_format(declared), 0);
    wait(1);

    BMAP* bitmap = bmap_createblack(8, 4, 32);
    expect_true(bmap_fill(bitmap, vector(255, 128, 0), 100) == bitmap);
    expect(bmap_format(bitmap), 8888);
    expect_true(pixel_of(bitmap, 7, 3) == 0xFF0080FF);
    expect(pixel_for_bmap(bitmap, 7, 3), 0);  // not locked any more
    expect(pixel_of(bitmap, 8, 3), 0);

    expect_true(bmap_save(bitmap, "saved.png") == bitmap);
    expect_true(bmap_save(bitmap, "saved.tga") == bitmap);
    expect_true(bmap_save(bitmap, "saved.gif") == NULL);
    expect_true(pixel_of(bmap_create("saved.tga"), 7, 3) == 0xFF0080FF);
    expect_true(bmap_load(declared, "saved.png", 1) == declared);
    expect_true(pixel_of(declared, 7, 3) == 0xFF0080FF);

    // Packing a colour, writing a raw pixel, and copying one part of a bitmap to a place in another.
    expect_true(pixel_for_vec(vector(255, 128, 0), 100, 8888) == 0xFF0080FF);
    expect(pixel_for_vec(vector(255, 128, 0), 100, 565), 0x041F);
    expect(pixel_for_vec(vector(255, 128, 0), 100, 99), 0);
    BMAP* source = bmap_createblack(4, 4, 32);
    bmap_lock(source, 0);
    expect_true(pixel_to_bmap(source, 2, 1, 0xFF00FF00) == 0xFF00FF00);
    bmap_unlock(source);
    expect_true(pixel_of(source, 2, 1) == 0xFF00FF00);
    BMAP* target = bmap_createblack(8, 4, 32);
    expect_true(bmap_blitpart(target, source, vector(5, 2, 0), vector(1, 1, 0), vector(2, 1, 0), vector(1, 1, 0)) ==
                target);
    expect_true(pixel_of(target, 5, 2) == 0xFF00FF00);
    expect_true(pixel_of(target, 4, 2) != 0xFF00FF00);
    expect_true(pixel_of(target, 5, 1) != 0xFF00FF00);

    // Even heights make a normal map that points straight out of the surface: blue full, red and green halfway.
    expect_true(bmap_to_normals(target, 1) == target);
    expect(bmap_format(target), 8888);
    long normal = pixel_of(target, 1, 1);
    expect_near((normal >> 16) & 0xFF, 128, 1);
    expect_near((normal >> 8) & 0xFF, 128, 1);
    expect(normal & 0xFF, 255);

    // A bump map holds the differences of blue between neighbours, U across and V down, wrapping round the edges.
    BMAP* peak = bmap_createblack(4, 4, 32);
    bmap_lock(peak, 0);
    pixel_to_bmap(peak, 0, 1, 0xFF000064);
    bmap_unlock(peak);
    expect_true(bmap_to_uv(peak) == peak);
    expect(peak->texture_format, 60);  // V8U8
    expect(pixel_of(peak, 3, 1), 0x9C);  // U -100, left of the peak across the edge
    expect(pixel_of(peak, 1, 1), 0x64);
    expect(pixel_of(peak, 0, 0), 0x9C00);
    expect(pixel_of(peak, 0, 2), 0x6400);
    expect(pixel_of(peak, 0, 1), 0);
    expect(pixel_of(peak, 2, 3), 0);

    // Mipmaps keep what was painted into the first level.
    BMAP* levels = bmap_createblack(16, 16, 32);
    bmap_fill(levels, vector(0, 0, 255), 100);
    expect(levels->mip_levels, 1);
    expect_true(bmap_to_mipmap(levels) == levels);
    expect(levels->mip_levels, mip_levels);
    expect_true(pixel_of(levels, 15, 15) == 0xFFFF0000);

    // Purging lets the texture go and keeps the pixels of the file, from which preloading makes it again.
    BMAP* picture = bmap_create("picture.bmp");
    expect_true(bmap_preload(picture) != 0);
    long painted = pixel_of(picture, 0, 0) ^ 0xFFFFFF;
    bmap_lock(picture, 0);
    pixel_to_bmap(picture, 0, 0, painted);
    bmap_unlock(picture);
    var textures = d3d_texbmaps;
    expect_true(bmap_purge(picture) == picture);
    expect_true(picture->texture == NULL);
    expect_true(d3d_texbmaps < textures);
    expect_true(bmap_preload(picture) != 0);
    expect_true(picture->texture != NULL);
    expect(d3d_texbmaps, textures);
    expect_true(pixel_of(picture, 0, 0) == (painted ^ 0xFFFFFF));

    // Alpha from brightness, ten times the sum of the channels over 51: a red half and a black corner.
    expect_true(bmap_to_alpha(picture, 10) == picture);
    expect((pixel_of(picture, 0, 0) >> 24) & 0xFF, 50);
    expect((pixel_of(picture, 30, 14) >> 24) & 0xFF, 0);

    expect_true(bmap_to_format(bitmap, 565) == bitmap);
    expect(pixel_of(bitmap, 0, 0), 0x041F);
    COLOR color;
    var alpha;
    pixel_to_vec(&color, &alpha, bmap_format(bitmap), 0x041F);
    expect_vec(&color, vector(248, 128, 0), 0);
    expect(alpha, 100);

    expect_true(bmap_to_format(bitmap, 4) == bitmap);
    expect_true(bmap_fill(bitmap, &color, 100) == NULL);  // compressed
    expect(bmap_rendertarget(bitmap, 99, 0), 0);
    sys_exit(NULL);
}
