// A client sends two strings; the server's on_string removes the second as it arrives. The first raises the string
// event, the removed one raises none: there is no string left to hand to it.
//@ fixture room.wmb
include <expect.wdl>;

var joined;
var left;
var string_events;
var removed;
string* kept;
string* doomed;

function drop_doomed() {
    if (str_cmp(doomed, "farewell") == 0) { return; }
    str_remove(doomed);
    removed = 1;
    var i = 0;
    while (i < 200) { str_create("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"); i += 1; }
}

function server_event(object, id) {
    if (event_type == event_leave) { left = 1; }
    if (event_type == event_string) {
        string_events += 1;
        if (object != kept) { fail("a string event for another string"); }
    }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

function serve() {
    on_server = server_event;
    on_string = drop_doomed;
    level_load("room.wmb");
    diag("\nready");
    while (left == 0) { wait(1); }
    expect(removed, 1);
    expect(string_events, 1);
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    on_client = client_event;
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    str_cpy(kept, "hello");
    send_string(kept);
    str_cpy(doomed, "farewell");
    send_string(doomed);
    wait(8);
    sys_exit(NULL);
}

// Both ends make the strings before they part, so that each has the same number at both.
function main() {
    kept = str_create("#32");
    doomed = str_create("#32");
    if (connection == connect_client) { play(); } else { serve(); }
}
