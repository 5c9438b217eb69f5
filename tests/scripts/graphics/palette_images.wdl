// An 8-bit BMP or PCX is drawn in the engine's palette, from palette.raw, and not in its own colour table: the red
// and green of the file both come out in the palette's blue. A TGA stored top row first, and marked so, is drawn
// upside down, as the origin bit is not read.
//@ video
//@ fixture halves8.bmp
//@ fixture halves8.pcx
//@ fixture palette.raw
//@ fixture top_first.tga
//@ log done
//@ pixel shot.png 14 13 0 0 255
//@ pixel shot.png 30 13 0 0 255
//@ pixel shot.png 14 33 0 0 255
//@ pixel shot.png 30 33 0 0 255
//@ pixel shot.png 104 13 0 0 255
//@ pixel shot.png 104 21 255 0 0
include <expect.wdl>;

panel from_bmp { pos_x = 10; pos_y = 10; bmap = "halves8.bmp"; flags = SHOW; }
panel from_pcx { pos_x = 10; pos_y = 30; bmap = "halves8.pcx"; flags = SHOW; }
panel from_tga { pos_x = 100; pos_y = 10; bmap = "top_first.tga"; flags = SHOW; }

function main() {
    wait(2);
    file_for_screen("shot.png", -1);
    wait(1);
    diag("\ndone");
    sys_exit(NULL);
}
