// A level of faces alone lights models through the device's eight light slots. The sun takes one in the first frame;
// once all are used, a further light gets none until a slot is given back.
//@ video
//@ fixture face_rooms.wmb
//@ fixture white_cube.mdl
//@ area full.png 390 290 20 20 all 192 192 192 24
//@ area freed.png 390 290 20 20 all 255 192 192 24
//@ log done
include <expect.wdl>;

entity* first_dark;
entity* red;
var i;

function main() {
    level_load("face_rooms.wmb");
    wait(1);
    vec_set(camera.x, vector(-300, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    // Only the red light can colour the cube.
    vec_set(ambient_color, vector(0, 0, 0));
    vec_set(sun_color, vector(0, 0, 0));
    you = ent_create("white_cube.mdl", vector(-200, 0, 128), NULL);
    you.ambient = -100;
    // Seven lights that give no light fill the slots that the sun left.
    i = 0;
    while (i < 7) {
        you = ent_create(NULL, vector(-400, 0, 32 * i), NULL);
        you.lightrange = 100;
        if (i == 0) { first_dark = you; }
        i += 1;
    }
    wait(1);
    red = ent_create(NULL, vector(-260, 0, 128), NULL);
    red.red = 255;
    red.green = 0;
    red.blue = 0;
    red.lightrange = 300;
    wait(3);
    expect(num_lights, 8);
    file_for_screen("full.png", -1);
    wait(2);

    ent_remove(first_dark);
    red.lightrange = 301;
    wait(3);
    expect(num_lights, 8);
    file_for_screen("freed.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
