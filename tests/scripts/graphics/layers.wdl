// The order of the 2D layers, texts that scroll and hide lines, true-type text, and the badge in a corner.
//@ video
//@ pixel before.png 20 20 255 0 0
//@ pixel after.png 20 20 0 255 0
//@ area before.png 100 200 6 5 none 255 255 255
//@ pixel before.png 100 205 255 255 255
//@ pixel before.png 100 309 255 255 255
//@ area before.png 100 318 6 9 none 255 255 255
//@ pixel before.png 200 300 255 255 255
//@ pixel before.png 783 576 175 175 175 12
//@ pixel before.png 770 570 0 0 0
//@ area before.png 400 100 100 40 some 255 255 255
include <expect.wdl>;

var red[3] = 0, 0, 255;
var green[3] = 0, 255, 0;
bmap red_map = "#32x32x32";
bmap green_map = "#32x32x32";
string first_line = "H";
font large = "Arial", 1, 30;

// Of two panels on one layer, the one defined first lies on top.
panel over { pos_x = 10; pos_y = 10; bmap = red_map; flags = SHOW; }
panel under { pos_x = 15; pos_y = 15; bmap = green_map; flags = SHOW; }
panel empty { pos_x = 300; pos_y = 300; }

// Half a line of scrolling drops the first line and moves the second down by the other half.
text scrolled { pos_x = 100; pos_y = 200; offset_y = 4; string = "H", "H"; flags = SHOW; }
text three { pos_x = 100; pos_y = 300; string = "H", "H", "H"; flags = SHOW; }
text single { strings = 0; }
text outlined { pos_x = 400; pos_y = 100; font = large; string = "WWW"; flags = SHOW, OUTLINE; }
text grown { pos_x = 200; pos_y = 300; strings = 1; string = "H", first_line, "H"; flags = visible; }
function main() {
    expect(three.strings, 3);
    expect(single.strings, 1);
    expect(grown.strings, 3);
    expect(empty.size_x, 0);
    expect(over.size_x, 32);
    logo = 2;
    wait(1);
    bmap_fill(red_map, red, 100);
    bmap_fill(green_map, green, 100);
    txt_setinvisible(three, 1);
    wait(1);
    file_for_screen("before.png", -1);
    wait(1);
    expect(layer_sort(over, 0), 1);
    expect(layer_sort(red_map, 0), 0);
    wait(1);
    file_for_screen("after.png", -1);
    wait(1);
    sys_exit(NULL);
}
