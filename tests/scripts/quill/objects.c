// Engine objects that the script defines in place. A material names a bitmap and a function that come after it.
//@ options -EXE
//@ again
//@ program main.exe
//@ main ""
#include "expect.h"

MATERIAL* a_material = {
    ambient_red = 30;
    alpha = 250;
    skin1 = tile;
    event = on_material;
    flags = TANGENT;
}

BMAP* tile = "#16x8x24";
FONT* heading = "Arial#24b";

void on_material() {}

void main() {
    static STRING* inner = "local";
    expect(bmap_width(tile), 16);
    expect(tile.height, 8);
    expect(heading.char_height, 24);
    expect_str(inner, "local");

    expect(a_material.ambient_red, 30);
    expect(a_material.alpha, 100);
    expect(a_material.flags & TANGENT, TANGENT);
    expect_true(a_material.skin1 == tile);
    expect_true(a_material.event == on_material);
    expect_true(ptr_for_handle(handle(tile)) == tile);
    sys_exit(NULL);
}
