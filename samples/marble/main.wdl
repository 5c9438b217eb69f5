// Marble: roll a glass marble over grassy hills. The arrow keys push it along the way the camera looks, A and D swing
// the camera round, and the slopes pull it down into the hollows. The text in the corner counts how far it has rolled.
// hills.hmp and marble.mdl are made by the build.

var rolled;    // quants over the ground, all told
var last[3];   // where the marble was in the last frame
var push[3];

string distance_line = "Rolled: 0                ";  // a WDL string keeps the length it starts with

entity* marble;

font small_font = "Arial", 1, 22;

text distance_text {
    pos_x = 16;
    pos_y = 16;
    font = small_font;
    string = distance_line;
    flags = visible, outline;
}

// The marble is a physics body: gravity pulls it into the hollows, the grass grips it so that it rolls rather than
// slides, and the arrow keys push it along the way the camera looks. Only its way over the ground is counted.
action roll {
    phent_settype(my, PH_RIGID, PH_SPHERE);
    phent_setmass(my, 1, PH_SPHERE);
    phent_setfriction(my, 80);
    phent_setdamping(my, 30, 30);
    vec_set(last, my.x);
    while (1) {
        vec_set(push, vector((key_cuu - key_cud) * 300, 0, 0));
        vec_rotate(push, vector(camera.pan, 0, 0));
        phent_addcentralforce(my, push);

        temp.x = my.x - last.x;
        temp.y = my.y - last.y;
        temp.z = 0;
        rolled += vec_length(temp);
        vec_set(last, my.x);
        str_cpy(distance_line, "Rolled: ");
        str_cat_num(distance_line, "%.0f", rolled);
        wait(1);
    }
}

// The camera hangs behind and above the marble.
function follow() {
    while (1) {
        camera.pan += (key_a - key_d) * 5 * time_step;
        vec_for_angle(temp, vector(camera.pan, -15, 0));
        vec_scale(temp, -300);
        vec_add(temp, marble.x);
        vec_set(camera.x, temp);
        camera.tilt = -10;
        wait(1);
    }
}

// Esc, or closing the window, ends the game; the distance goes to the log of -DIAG first.
function quit() {
    diag("\n");
    diag(distance_line);
    sys_exit(NULL);
}

function main() {
    on_close = quit;
    on_esc = quit;
    sky_color.red = 120;
    sky_color.green = 170;
    sky_color.blue = 230;
    level_load("hills.hmp");
    wait(1);
    ph_setgravity(vector(0, 0, -386));
    marble = ent_create("marble.mdl", vector(0, 0, 16), roll);  // resting on the meadow
    follow();
}
