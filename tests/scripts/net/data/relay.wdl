// A server moves, turns and reskins an entity and then lets it rest; a client behind a poor network ends where the
// server's entity is.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var finished;
var reports;
var report;
var acknowledged;
entity* mover;

function server_event(object, id) {
    if (event_type == event_var) { reports += 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
    if (event_type == event_var) { finished = 1; }
}

function serve() {
    on_server = server_event;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    diag("\nready");
    // The client has the level when it first reports.
    while (reports < 1) { wait(1); }
    var step = 0;
    while (step < 40) {
        mover.x += 5;
        mover.pan += 3;
        step += 1;
        wait(1);
    }
    mover.skin = 3;
    wait(16);
    finished = 1;
    send_var(finished);
    while (reports < 2) { wait(1); }
    diag("\nserver done");
    // A lost answer only costs the client its wait, so it goes out a few times.
    acknowledged = 1;
    var sent = 0;
    while (sent < 8) {
        send_var(acknowledged);
        sent += 1;
        wait(4);
    }
    sys_exit(NULL);
}

function play() {
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    report = 1;
    send_var(report);
    while (finished == 0) { wait(1); }
    wait(16);
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    expect_near(you.x, 200, 0.01);
    expect_near(you.pan, 120, 0.05);
    expect(you.skin, 3);
    // The link loses datagrams, and a reliable one that is resent late can miss a client that has left: report until
    // the server answers, for a while.
    report = 2;
    var waited = 0;
    while (acknowledged == 0 && waited < 320) {
        if (waited % 16 == 0) { send_var(report); }
        waited += 1;
        wait(1);
    }
    sys_exit(NULL);
}

// The halves end the run themselves: a function that waits hands control back to its caller.
function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
