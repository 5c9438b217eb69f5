// Entities of the 2D layers and the sky take their light from their own red, green and blue: a white cube of red
// 255 and no green or blue shows red; one of the default 128 each keeps its white skin grey.
//@ video
//@ fixture white_cube.mdl
//@ fixture room.wmb
//@ area shot.png 480 280 60 40 none 255 255 255 60
//@ area shot.png 480 280 60 40 some 255 0 0 70
//@ area shot.png 260 280 60 40 none 255 0 0 70
//@ area shot.png 260 280 60 40 some 255 255 255 60
//@ log done
include <expect.wdl>;

entity reddened { type = "white_cube.mdl"; x = 200; y = -30; layer = 2; red = 255; green = 0; blue = 0; flags = visible; }
entity plain { type = "white_cube.mdl"; x = 200; y = 30; layer = 2; flags = visible; }

function main() {
    level_load("room.wmb");
    wait(3);
    file_for_screen("shot.png", -1);
    wait(1);
    diag("\ndone");
    sys_exit(NULL);
}
