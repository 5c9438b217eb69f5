// A server moves an entity at a steady speed and sends it only every half second; in between the client carries it
// on from its last two updates, so that it moves in every frame and at the server's speed. At 50 frames a second a
// time stamp of the default rate falls due every 13 frames and an update every 25, so the two drift apart, and a
// regular stamp soon comes just after an update.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var reports;
var report;
entity* mover;

define speed, 2;  // units a tick
define frames, 150;  // six updates

function server_event(object, id) {
    if (event_type == event_var) { reports += 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

function serve() {
    fps_max = 50;
    on_server = server_event;
    dplay_entrate = 8;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    diag("\nready");
    while (reports < 1) { wait(1); }
    var client_done = 0;
    while (client_done == 0) {
        mover.x += speed * time_step;
        client_done = file_open_read("client_done.txt");
        wait(1);
    }
    file_close(client_done);
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    fps_max = 50;
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    report = 1;
    send_var(report);
    // Two updates of the moving entity make the first pair of samples.
    while (you.x < 3 * 8 * speed) { wait(1); }

    var held = 0;
    var longest_hold = 0;
    var backwards = 0;
    var ticks = 0;
    var start;
    var last;
    var frame = 0;
    start = you.x;
    last = you.x;
    while (frame < frames) {
        wait(1);
        ticks += time_step;
        if (you.x == last) { held += 1; } else { held = 0; }
        if (you.x < last) { backwards += 1; }
        longest_hold = maxv(longest_hold, held);
        last = you.x;
        frame += 1;
    }
    // Over several updates the client covers what the server covered in as many ticks of its own.
    expect_near((you.x - start) / ticks, speed, 0.4);
    expect(longest_hold, 0);
    expect(backwards, 0);
    sys_exit(NULL);
}

function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
