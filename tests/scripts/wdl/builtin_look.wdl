// What the built-in script puts on the screen: the statistics panel and the debug text at the top left, and the
// console line at the foot, all in white over a level that has none. The panel alone reaches beyond the debug text.
//@ video
//@ fixture room.wmb
//@ area shot.png 0 0 60 10 some 255 255 255 0
//@ area shot.png 130 0 200 110 some 255 255 255 0
//@ area shot.png 0 590 120 10 some 255 255 255 0
//@ area shot.png 0 120 800 460 none 255 255 255 0
include <expect.wdl>;

function main() {
    level_load("room.wmb");
    wait(2);
    str_cpy(debug_str, "debug text");
    _tog_dbg();
    str_cpy(_cstr, "fps_max = 30");
    _ctxt.pos_x = 2;
    _ctxt.pos_y = screen_size.y - 10;
    _ctxt.visible = 1;
    wait(3);
    expect(_dbg_pan.visible, 1);
    file_for_screen("shot.png", -1);
    wait(2);
    sys_exit(NULL);
}
