// One program for both ends of a session, as a game has it: the server's and the client's halves trade a variable, a
// string, a block of data and a skill, and the client creates an entity whose action runs on the server. The client
// joins from its script, so that it can set the session's key first. The server's session events come in their order,
// WDL's own among them: Quill fills those only through the names of its functions.
//@ fixture room.wmb
//@ fixture cube.mdl
#include "expect.h"

var joined, left, received;
var score;
var events_var, events_string, events_data;
var data_ok;
var trail;  // the server's events of joins, strings and leaves in their order, a digit each
STRING* greeting = "#32";
char block[40000];

/// The first half of the block is zeros, the rest the same pseudo-random bytes at both ends.
void fill_block() {
    int seed = 12345;
    int i;
    for (i = 20000; i < 40000; i++) {
        seed = seed * 1103515245 + 12345;
        block[i] = (seed >> 16) & 255;
    }
}

int block_matches(char* bytes) {
    int i;
    fill_block();
    for (i = 0; i < 40000; i++) {
        if (bytes[i] != block[i]) return 0;
    }
    return 1;
}

void grow() {
    my.skill1 = 5;
    send_skill(&my.skill1, 0);
}

void got_skill() {
    if (event_type == EVENT_RECEIVE) received = my.skill1;
}

void note(var step) { trail = trail * 10 + step; }

void on_join_event() { note(2); }

void on_string_event() { note(3); }

void on_leave_event() { note(6); }

void server_event(void* object, long id) {
    if (event_type == EVENT_JOIN) {
        joined = 1;
        note(1);
    }
    if (event_type == EVENT_LEAVE) {
        left = 1;
        note(5);
    }
    if (event_type == EVENT_VAR) events_var++;
    if (event_type == EVENT_STRING) {
        events_string++;
        note(4);
    }
    if (event_type == EVENT_DATA) {
        events_data++;
        data_ok = block_matches(object);
    }
}

void client_event(void* object) {
    if (event_type == EVENT_JOIN) joined = 1;
}

void serve() {
    ENTITY* made;
    on_server = server_event;
    level_load("room.wmb");
    diag("\nready");
    while (!left) wait(1);
    expect(score, 42);
    expect_str(greeting, "hello server");
    expect(events_var, 1);
    expect(events_string, 1);
    expect(events_data, 1);
    expect(data_ok, 1);
    expect(trail, 123456);
    made = ent_for_file("cube.mdl");
    expect_true(made != NULL);
    expect(made.skill1, 5);
    diag("\nserver done");
    sys_exit(NULL);
}

void play() {
    ENTITY* mine;
    on_client = client_event;
    while (!joined) wait(1);
    level_load(level_name);
    while (dplay_status < 6) wait(1);
    mine = ent_create("cube.mdl", vector(10, 0, 0), grow);
    mine.emask |= ENABLE_RECEIVE;
    mine.event = got_skill;
    score = 42;
    send_var(&score);
    str_cpy(greeting, "hello server");
    send_string(greeting);
    fill_block();
    send_data_to(NULL, block, 40000);
    while (!received) wait(1);
    expect(received, 5);
    wait(2);
    sys_exit(NULL);
}

/// The halves end the run themselves: a function that waits hands control back to its caller.
void main() {
    // A sealed session packs its packets, so both ends set the key before any packet leaves.
    if (str_cmpi(session_name, "sealed")) dplay_encrypt = 5;
    if (str_cmpi(player_name, "Blue")) {
        session_connect(session_name, "127.0.0.1");
        play();
    } else {
        serve();
    }
}
