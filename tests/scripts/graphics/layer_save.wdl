// Panels, texts and layer entities come back from a saved game as they were saved.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log game_load
include <expect.wdl>;

var_nsave loads;
bmap first_map = "#8x8x32";
bmap second_map = "#4x4x32";
string one = "one";
string two = "two";

panel shown {
    bmap = first_map;
    button_toggle 0, 0, first_map, first_map, first_map, first_map, NULL, NULL, NULL;
    flags = SHOW;
}
text lines { string = one, two; flags = SHOW; }
entity ahead { type = "cube.mdl"; x = 50; layer = 2; flags = visible; }
sky above { type = "cube.mdl"; layer = 1; flags = dome, visible; }

function count_load() { loads += 1; }

function check() {
    expect(shown.pos_x, 30);
    expect(shown.alpha, 40);
    expect(shown.scale_x, 2);
    expect_true(shown.bmap == first_map);
    expect(button_state(shown, 1, -1), 1);
    expect(lines.pos_y, 20);
    expect(ahead.x, 70);
    expect(ahead.skill5, 3);
    expect(above.z, 5);
}

function spoil() {
    shown.pos_x = 99;
    shown.alpha = 10;
    shown.scale_x = 1;
    shown.bmap = second_map;
    button_state(shown, 1, 0);
    lines.pos_y = 0;
    ahead.x = 0;
    ahead.skill5 = 0;
    above.z = 0;
    game_load("layers", 1);
}

// Saved while it waits, so it goes on from there after the load.
function carry_on() {
    wait(2);
    if (loads > 0) {
        check();
        sys_exit(NULL);
    }
    spoil();
}

function main() {
    on_load = count_load;
    level_load("room.wmb");
    wait(1);
    shown.pos_x = 30;
    shown.alpha = 40;
    shown.scale_x = 2;
    button_state(shown, 1, 1);
    lines.pos_y = 20;
    ahead.x = 70;
    ahead.skill5 = 3;
    above.z = 5;
    carry_on();
    expect(game_save("layers", 1, sv_all - sv_info), 1);
}
