// The width of a text in a bitmap font and in true-type faces.
//@ video
//@ log done
include <expect.wdl>;

font small, <tsmfont.pcx>, 6, 9;
font face = "Arial", 0, 20;
var one;

function main() {
    wait(1);
    expect(str_width("Tesmar", small), 36);
    expect(str_width("", small), 0);

    one = str_width("MMMMM", face);
    diag_var("\nfive M: %.0f", one);
    // A height of 20 is that of the whole cell, 2288 font units; an M is 1706 units wide.
    expect_near(one, 5 * 1706 / 2288 * 20, 3);
    expect_near(str_width("MMMMMMMMMM", face), 2 * one, 2);
    expect(str_width("", face), 0);

    draw_textmode("Arial", 0, 20, 100);
    expect_near(str_width("MMMMM", NULL), one, 1);
    diag("\ndone");
    sys_exit(NULL);
}
