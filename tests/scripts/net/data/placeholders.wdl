// A client removes an entity before the server has answered for it and makes another, which takes the same record:
// the late answer must not turn the new entity into the old one, and the server's entity for the first goes as well.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var created;
var settled;
var report;
var acknowledged;
var first_handle;
entity* first;
entity* second;

function made() { created += 1; }

var found;

// Sets `found` to the number of entities that stand at that x.
function count_at(place) {
    found = 0;
    you = ent_next(NULL);
    while (you != NULL) {
        if (you.x == place) { found += 1; }
        you = ent_next(you);
    }
}

function server_event(object, id) {
    if (event_type == event_var) { report += 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

function serve() {
    on_server = server_event;
    level_load("room.wmb");
    diag("\nready");
    while (created < 2) { wait(1); }
    // The client asks for the first entity to go as soon as it hears of it; the bound is only for a failing run.
    var waited = 0;
    count_at(100);
    while (found > 0 && waited < 2000) { waited += 1; wait(1); count_at(100); }
    expect(found, 0);
    count_at(-100);
    expect(found, 1);
    settled = 1;
    send_var(settled);
    while (report == 0) { wait(1); }
    diag("\nserver done");
    acknowledged = 1;
    var sent = 0;
    while (sent < 8) { send_var(acknowledged); sent += 1; wait(4); }
    sys_exit(NULL);
}

function play() {
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    first = ent_create("cube.mdl", vector(100, 0, 0), made);
    first_handle = handle(first);
    ent_remove(first);
    wait(1);
    second = ent_create("cube.mdl", vector(-100, 0, 0), made);
    expect(handle(second), first_handle);
    while (settled == 0) { wait(1); }
    expect(second.x, -100);
    count_at(100);
    expect(found, 0);
    count_at(-100);
    expect(found, 1);
    report = 1;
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
