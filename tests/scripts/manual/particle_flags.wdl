// What each flag does to a blue particle, as the reference says, on a grey sky: a plain particle is drawn opaque,
// TRANSLUCENT blends it by its alpha (50: half), BRIGHT alone changes nothing and with TRANSLUCENT adds its colour to
// the sky, and STREAK and BEAM stretch it upwards along its velocity, which it keeps without MOVE.
//@ video
//@ area flags.png 108 294 12 12 all 0 0 255
//@ area flags.png 222 294 12 12 all 50 50 177
//@ area flags.png 336 294 12 12 all 0 0 255
//@ area flags.png 451 294 12 12 all 100 100 255
//@ area flags.png 566 170 10 120 all 0 0 255
//@ area flags.png 566 305 10 20 none 0 0 255
//@ area flags.png 680 170 10 120 all 0 0 255
//@ area flags.png 680 305 10 20 none 0 0 255
//@ log done
include <expect.wdl>;

bmap* blue;
var spot[3];
var column;

function looks() {
    my.bmap = blue;
    my.size = 6;
    my.lifespan = 100;
}
function plain(p) { looks(); }
function translucent(p) { looks(); my.translucent = on; }
function bright(p) { looks(); my.bright = on; }
function bright_translucent(p) { looks(); my.bright = on; my.translucent = on; my.alpha = 100; }
function streak(p) { looks(); my.streak = on; }
function beam(p) { looks(); my.beam = on; }

// The next column of the screen, 200 units ahead: x is 114, 228, 342, 457, 571 and 685.
function next_spot() {
    column += 1;
    vec_set(spot, vector(screen_size.x * column / 7, screen_size.y / 2, 200));
    vec_for_screen(spot, camera);
}

function main() {
    level_load(NULL);
    wait(1);
    vec_set(sky_color, vector(100, 100, 100));
    blue = bmap_createblack(16, 16, 24);
    bmap_fill(blue, vector(255, 0, 0), 100);
    vec_set(camera.x, nullvector);
    vec_set(camera.pan, nullvector);
    next_spot(); effect(plain, 1, spot, vector(0, 0, 40));
    next_spot(); effect(translucent, 1, spot, vector(0, 0, 40));
    next_spot(); effect(bright, 1, spot, vector(0, 0, 40));
    next_spot(); effect(bright_translucent, 1, spot, vector(0, 0, 40));
    next_spot(); effect(streak, 1, spot, vector(0, 0, 40));
    next_spot(); effect(beam, 1, spot, vector(0, 0, 40));
    wait(3);
    file_for_screen("flags.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
