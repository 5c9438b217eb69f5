// A server that strangers send hostile packets to, and an honest client of the same script that plays on afterwards.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var done;
entity* mover;

function server_event(object, id) {
    if (event_type == event_var) { done = 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

var entities;

function count_entities() {
    entities = 0;
    you = ent_next(NULL);
    while (you != NULL) { entities += 1; you = ent_next(you); }
}

function serve() {
    on_server = server_event;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    mover.skill1 = 7;
    mover.x = 32;
    diag("\nready");
    while (done == 0) { wait(1); }
    expect(mover.skill1, 8);
    expect_true(mover.event == NULL);
    expect(mover.skill100, 0);
    count_entities();
    expect(entities, 1);
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    expect(you.x, 32);
    you.skill1 = 8;
    send_skill(you.skill1, 0);
    done = 1;
    send_var(done);
    wait(4);
    sys_exit(NULL);
}

// The halves end the run themselves: a function that waits hands control back to its caller.
function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
