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
    // The answer goes out reliably, and a server that left before it arrived would leave the client waiting for it.
    acknowledged = 1;
    send_var(acknowledged);
    var client_done = 0;
    while (client_done == 0) { client_done = file_open_read("client_done.txt"); wait(1); }
    file_close(client_done);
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
    // Over a link that loses datagrams a reliable report may take several resends, however many frames that is:
    // stay until the server has answered.
    report = 2;
    send_var(report);
    while (acknowledged == 0) { wait(1); }
    sys_exit(NULL);
}

// The halves end the run themselves: a function that waits hands control back to its caller.
function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
