// A client creates an entity whose action runs on the server, sees its effect and the functions that the server starts
// there, and leaves: the entity hears that its client has gone.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var joined;
var gone;
var sparks;
var started;
entity* mine;

function twinkle() { if (my == mine) { started += 1; } }

function spark(particle) { sparks += 1; }

function keeper_event() {
    if (event_type == event_disconnect) { gone = event_type; }
}

action keeper {
    my.enable_disconnect = on;
    my.event = keeper_event;
    effect(spark, 3, my.x, nullvector);
    proc_client(my, twinkle);
    proc_local(my, twinkle);
    my.skill1 = 1;
    send_skill(my.skill1, 0);
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

function serve() {
    level_load("room.wmb");
    diag("\nready");
    while (gone == 0) { wait(1); }
    expect(gone, 20);
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    mine = ent_create("cube.mdl", vector(0, 0, 0), keeper);
    while (mine.skill1 == 0) { wait(1); }
    while (sparks == 0) { wait(1); }
    while (started < 2) { wait(1); }
    sys_exit(NULL);
}

// The halves end the run themselves: a function that waits hands control back to its caller.
function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
