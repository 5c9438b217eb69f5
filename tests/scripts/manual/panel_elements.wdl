// Every element line that a panel definition takes, in a WDL block and in the text of pan_create, makes its element;
// of a panel's radio buttons one is on. graphics/mouse.c clicks them.
include <expect.wdl>;

var volume = 50;
var speed = 30;
var scroll_x;
var scroll_y;
bmap key_map = "#40x20x32";
bmap knob_map = "#8x8x32";
bmap dial_map = "#4x20x32";
bmap picture_map = "#64x64x32";

var clicks;
var spot[3] = 5, 5, 0;

function clicked(number, p) {
    clicks += 1;
}

panel controls {
    pos_x = 20; pos_y = 20;
    button = 0, 0, key_map, NULL, NULL, clicked, NULL, NULL;
    button_toggle = 50, 0, key_map, key_map, key_map, key_map, clicked, NULL, NULL;
    button_radio = 100, 0, key_map, key_map, key_map, clicked, NULL, NULL;
    button_radio = 150, 0, key_map, key_map, key_map, clicked, NULL, NULL;
    hslider = 0, 40, 100, knob_map, 0, 100, volume;
    vslider = 200, 40, 60, knob_map, 0, 100, speed;
    digits = 110, 40, "Volume %.0f", *, 1, volume;
    window = 0, 60, 32, 32, picture_map, scroll_x, scroll_y;
    needle = 50, 60, dial_map, 2, 18, 270, 0, 100, speed;
    hbar = 0, 100, 100, knob_map, 1, volume;
    vbar = 120, 60, 40, knob_map, 1, speed;
    flags = SHOW;
}

panel* made;

// Each kind has as many elements as the lines gave it: one more is not there.
function expect_elements(p, kind, count) {
    expect(pan_setpos(p, kind, count, spot), 1);
    expect(pan_setpos(p, kind, count + 1, spot), 0);
}

function main() {
    expect_elements(controls, 1, 1);   // digits
    expect_elements(controls, 2, 2);   // bars
    expect_elements(controls, 3, 4);   // buttons
    expect_elements(controls, 4, 2);   // sliders
    expect_elements(controls, 5, 1);   // window
    expect_elements(controls, 6, 1);   // needle
    expect(button_state(controls, 2, -1), 0);
    expect(button_state(controls, 3, 1), 1);
    expect(button_state(controls, 4, 1), 1);
    expect(button_state(controls, 3, -1), 0);

    made = pan_create("pos_x = 300; button = 0, 0, key_map, NULL, NULL, clicked, NULL, NULL; hslider = 0, 30, 100, knob_map, 0, 100, volume; needle = 50, 60, dial_map, 2, 18, 270, 0, 100, speed; flags = SHOW;", 1);
    expect_elements(made, 3, 1);
    expect_elements(made, 4, 1);
    expect_elements(made, 6, 1);
    sys_exit(NULL);
}
