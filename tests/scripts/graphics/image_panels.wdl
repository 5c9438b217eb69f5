// One picture as PCX, BMP, TGA and PNG on four panels looks the same on each; a cell of an image shows alone; the
// black of an OVERLAY panel shows the panel below. A purged panel image is made again from its file for the next
// frame, and a painted one keeps its paint through mipmapping.
//@ video
//@ fixture picture.pcx
//@ fixture picture.bmp
//@ fixture picture.tga
//@ fixture picture.png
//@ fixture wall.pcx
//@ pixel shot.png 12 12 255 0 0
//@ pixel shot.png 16 16 0 0 255
//@ pixel shot.png 36 12 0 255 0
//@ area shot.png 200 10 32 32 all 255 255 0
//@ pixel shot.png 130 125 0 0 255
//@ area again.png 200 10 32 32 all 255 255 0
//@ pixel again.png 130 125 0 0 255
include <expect.wdl>;

bmap cell = "wall.pcx#32#0#32#32";
bmap blue_map = "#32x16x32";
bmap shot = "#800x600x32";
bmap bumps = "#4x4x32";
var blue[3] = 255, 0, 0;

panel from_pcx { pos_x = 10; pos_y = 10; bmap = "picture.pcx"; flags = SHOW; }
panel from_bmp { pos_x = 10; pos_y = 40; bmap = "picture.bmp"; flags = SHOW; }
panel from_tga { pos_x = 10; pos_y = 70; bmap = "picture.tga"; flags = SHOW; }
panel from_png { pos_x = 10; pos_y = 100; bmap = "picture.png"; flags = SHOW; }
panel one_cell { pos_x = 200; pos_y = 10; bmap = cell; flags = SHOW; }
panel over { pos_x = 106; pos_y = 115; bmap = "picture.png"; flags = SHOW, OVERLAY; }
panel below { pos_x = 106; pos_y = 115; bmap = blue_map; flags = SHOW; }

var differing = 0;
function compare(y) {
    var x = 0;
    var row = 0;
    while (row < 16) {
        x = 0;
        while (x < 32) {
            if (pixel_for_bmap(shot, 10 + x, 10 + row) != pixel_for_bmap(shot, 10 + x, y + row)) { differing += 1; }
            x += 1;
        }
        row += 1;
    }
}

function main() {
    wait(1);
    bmap_fill(blue_map, blue, 100);
    wait(1);
    bmap_for_screen(shot, 1, 0);
    file_for_screen("shot.png", -1);
    wait(1);
    bmap_lock(shot, 0);
    compare(40);
    compare(70);
    compare(100);
    bmap_unlock(shot);
    expect(differing, 0);

    expect_true(bmap_preload(cell) != 0);
    expect_true(bmap_purge(cell) == cell);
    expect_true(bmap_to_mipmap(blue_map) == blue_map);
    expect_true(bmap_to_uv(bumps) == bumps);
    wait(1);
    file_for_screen("again.png", -1);
    wait(1);
    sys_exit(NULL);
}
