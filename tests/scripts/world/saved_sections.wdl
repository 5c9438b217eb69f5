// The sections that no other saved-game test reads back on their own: a captured screen and the event functions,
// each restored from a file that holds that section alone.
//@ video
//@ log game_load
include <expect.wdl>;

bmap patch_map = "#32x32x32";
bmap shot = "#800x600x32";
panel swatch { pos_x = 0; pos_y = 0; bmap = patch_map; flags = SHOW; }
var scarlet[3] = 0, 0, 255;
var emerald[3] = 0, 255, 0;
var colour[3];

function saved_key() { diag("\nsaved key"); }
function later_key() { diag("\nlater key"); }

// The colour of a pixel of the captured screen.
function shot_colour() {
    bmap_lock(shot, 0);
    pixel_to_vec(colour, NULL, 8888, pixel_for_bmap(shot, 10, 10));
    bmap_unlock(shot);
}

function main() {
    wait(1);
    // A function that waits returns to its caller at once, so the waits for the frames stand here.
    bmap_fill(patch_map, scarlet, 100);
    wait(2);
    bmap_for_screen(shot, 1, 0);
    wait(2);
    shot_colour();
    expect_vec(colour, scarlet, 0);
    expect(game_save("shot", 1, SV_BMAPS), 1);
    bmap_fill(patch_map, emerald, 100);
    wait(2);
    bmap_for_screen(shot, 1, 0);
    wait(2);
    shot_colour();
    expect_vec(colour, emerald, 0);
    game_load("shot", 1);
    shot_colour();
    expect_vec(colour, scarlet, 0);

    on_f2 = saved_key;
    on_anykey = saved_key;
    on_mouse_left = NULL;
    on_resize = saved_key;
    expect(game_save("keys", 1, SV_KEYS), 1);
    on_f2 = later_key;
    on_anykey = NULL;
    on_mouse_left = later_key;
    on_resize = later_key;
    game_load("keys", 1);
    expect_true(on_f2 == saved_key);
    expect_true(on_anykey == saved_key);
    expect_true(on_mouse_left == NULL);
    expect_true(on_resize == saved_key);
    sys_exit(NULL);
}
