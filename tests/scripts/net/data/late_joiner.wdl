// One script for a server and two clients: the second joins late, and then the server changes the level.
//@ fixture yard.wmb
//@ fixture door.wmb
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var new_level;
var reports;
var leaves;
var checked;
entity* mover;

action guard { my.skill2 = 1; }

function server_event(object, id) {
    if (event_type == event_var) { reports += 1; }
    if (event_type == event_leave) { leaves += 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
    if (event_type == event_string) { new_level = 1; }
}

function serve() {
    on_server = server_event;
    level_load("yard.wmb");
    ent_remove(ent_for_name("crate"));
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    diag("\nready");
    while (num_clients < 1) { wait(1); }
    wait(4);
    mover.x = 100.3;
    mover.pan = -90;
    mover.ambient = 100;
    ent_remove(ent_for_name("guard"));
    diag("\nmoved");
    while (reports < 2) { wait(1); }

    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(50, 0, 0), NULL);
    mover.skin = 2;
    wait(1);
    send_string(level_name);
    while (reports < 4) { wait(1); }
    while (leaves < 2) { wait(1); }
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    dplay_smooth = 0;
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    // The first client may have loaded the level before the server moved the entity, and a busy server may send the
    // move a frame or more after the guard's removal.
    while (ent_for_name("guard") != NULL) { wait(1); }
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    while (you.x == 0) { wait(1); }
    expect(you.x, 100.25);
    expect_near(you.pan, 270.02, 0.01);
    expect(you.ambient, 100);
    expect_true(ent_for_name("crate") == NULL);
    checked = 1;
    send_var(checked);

    while (new_level == 0) { wait(1); }
    expect_str(level_name, "room.wmb");
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    wait(4);
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    expect(you.x, 50);
    expect(you.skin, 2);
    checked = 2;
    send_var(checked);
    wait(4);
    sys_exit(NULL);
}

// The halves end the run themselves: a function that waits hands control back to its caller.
function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
