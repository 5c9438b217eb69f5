// Marble: roll a glass marble over grassy hills. The arrow keys push it along the way the camera looks, A and D swing
// the camera round, and the slopes pull it down into the hollows. The text in the corner counts how far it has rolled.
// hills.hmp and marble.mdl are made by the build.

var rolled;    // quants, all told
var speed[3];  // quants per tick, in the world's axes
var push[3];
var ground;    // how far the floor lies below the marble's middle
var moved;     // in this frame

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

// Finds the floor below the marble: its distance, and in NORMAL the way the slope faces.
function find_floor() {
    ground = c_trace(my.x, vector(my.x, my.y, my.z - 500), ignore_me | ignore_passable);
    if (ground == 0) { ground = 500; }
}

// The marble keeps its speed from frame to frame. The keys and the slope add to it, the grass slows it, and it turns
// about its axis by as much as it has rolled.
action roll {
    while (1) {
        vec_set(push, vector(key_cuu - key_cud, 0, 0));
        vec_rotate(push, vector(camera.pan, 0, 0));
        vec_scale(push, 2 * time_step);
        vec_add(speed, push);

        find_floor();
        if (ground > 20) {
            speed.z -= 3 * time_step;  // falling
        } else {
            // On the ground the slope pulls it sideways, and it rests a hair above the floor, so that its hull
            // glides over the grass rather than scraping it.
            speed.x += normal.x * 1.5 * time_step;
            speed.y += normal.y * 1.5 * time_step;
            speed.z = 0;
            my.z += 18 - ground;
        }
        vec_scale(speed, 1 - 0.03 * time_step);

        vec_set(temp, speed);
        vec_scale(temp, time_step);
        moved = c_move(my, nullvector, temp, ignore_passable | glide);
        rolled += moved;
        if (moved < 0.5 * vec_length(temp)) { vec_scale(speed, 0.5); }  // a steep rise takes its speed
        if (moved > 0) {
            // Turn it forward about the way it went, by the angle that unrolls that much of its rim.
            vec_to_angle(temp, speed);
            my.pan = temp.pan;
            my.tilt -= moved * 3.58;
        }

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
    marble = ent_create("marble.mdl", vector(0, 0, 18), roll);  // resting on the meadow
    follow();
}
