// One program for a server and two clients, One and Two. The server sends each kind of value to one client, by its
// id or by the entity that the client made, and a skill to both; every client checks that it got its own values and
// none of the other's. Then the server drops Two by its id, and Two hears no more from it.
//@ fixture room.wmb
//@ fixture cube.mdl
#include "expect.h"

// Server side.
long first_id, second_id;
ENTITY* first_pawn;
ENTITY* second_pawn;
ENTITY* mover;
var reports, leaves;

// What was sent; each client has its own copy of these.
var by_id, by_entity;
STRING* text_by_id = "#16";
STRING* text_by_entity = "#16";
STRING* last_word = "#16";
STRING* data_seen = "#16";
var data_events;

// Client side.
var joined, finished, silent;
var checked;

/// Runs on the server for the entity that a client asked for; the clients put theirs at different places.
void pawn() {
    if (my.x < 15) first_pawn = my;
    else second_pawn = my;
}

void server_event(void* object, long id) {
    if (event_type == EVENT_JOIN) {
        if (str_cmpi(object, "One")) first_id = id;
        if (str_cmpi(object, "Two")) second_id = id;
    }
    if (event_type == EVENT_VAR) reports++;
    if (event_type == EVENT_LEAVE) {
        expect_str(object, "One");  // a dropped client does not leave: it is gone at once
        leaves++;
    }
}

void client_event(void* object) {
    if (event_type == EVENT_JOIN) joined = 1;
    if (event_type == EVENT_LEAVE) silent = 1;
    if (event_type == EVENT_STRING && object == last_word) finished = 1;
    if (event_type == EVENT_DATA) {
        data_events++;
        str_cpy(data_seen, object);
    }
}

void send_each_kind() {
    by_id = 7;
    by_entity = 8;
    str_cpy(text_by_id, "for one");
    str_cpy(text_by_entity, "for two");
    expect(send_var_id(first_id, &by_id), 1);
    expect(send_var_to(second_pawn, &by_entity), 1);
    expect(send_string_id(first_id, text_by_id), 1);
    expect(send_string_to(second_pawn, text_by_entity), 1);
    expect(send_data_id(second_id, "two data", 9), 1);
    expect(send_data_to(first_pawn, "one data", 9), 1);
    mover.skill1 = 21;
    mover.skill2 = 22;
    mover.skill3 = 23;
    mover.skill4 = 4;
    mover.skill5 = 5;
    mover.skill6 = 6;
    expect(send_skill_id(first_id, &mover.skill1, 0), 1);
    expect(send_skill_to(second_pawn, &mover.skill2, 0), 1);
    expect(send_skill_to(NULL, &mover.skill3, 0), 1);  // every client
    expect(send_skill_id(second_id, &mover.skill4, SEND_VEC), 1);

    // An entity of no client is no target; a skill has nowhere to go and nothing is said.
    expect(send_var_to(mover, &by_id), 0);
    expect(send_string_to(mover, text_by_id), 0);
    expect(send_data_to(mover, "lost", 5), 0);
    expect(send_skill_to(mover, &mover.skill1, 0), 1);

    str_cpy(last_word, "end");
    send_string(last_word);
}

void serve() {
    on_server = server_event;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(-50, 0, 0), NULL);
    diag("\nready");
    while (!first_pawn || !second_pawn || !first_id || !second_id) wait(1);
    send_each_kind();
    while (reports < 2) wait(1);

    expect(client_drop_id(0), 0);
    expect(client_drop_id(-1), 0);
    expect(client_drop_id(second_id), 1);
    expect(client_drop_id(second_id), 0);  // no longer active
    while (num_clients > 1) wait(1);
    str_cpy(last_word, "bye");
    expect(send_string_id(first_id, last_word), 1);
    while (!leaves) wait(1);
    diag("\nserver done");
    sys_exit(NULL);
}

ENTITY* the_mover() {
    ENTITY* entity = ent_next(NULL);
    while (entity && entity.x != -50) entity = ent_next(entity);
    return entity;
}

void play(int first) {
    str_cpy(text_by_id, "unsent");
    str_cpy(text_by_entity, "unsent");
    on_client = client_event;
    while (!joined) wait(1);
    level_load(level_name);
    while (dplay_status < 6) wait(1);
    var place = 20;
    if (first) place = 10;
    ent_create("cube.mdl", vector(place, 0, 0), pawn);
    // The messages of one client arrive in the order they were sent: after the last word, the rest has come.
    while (!finished) wait(1);
    ENTITY* copy = the_mover();
    expect_true(copy != NULL);
    expect(copy.skill3, 23);
    expect(data_events, 1);
    if (first) {
        expect(by_id, 7);
        expect(by_entity, 0);
        expect_str(text_by_id, "for one");
        expect_str(text_by_entity, "unsent");
        expect_str(data_seen, "one data");
        expect(copy.skill1, 21);
        expect(copy.skill2, 0);
        expect(copy.skill4 + copy.skill5 + copy.skill6, 0);
    } else {
        expect(by_id, 0);
        expect(by_entity, 8);
        expect_str(text_by_id, "unsent");
        expect_str(text_by_entity, "for two");
        expect_str(data_seen, "two data");
        expect(copy.skill1, 0);
        expect(copy.skill2, 22);
        expect(copy.skill4, 4);
        expect(copy.skill6, 6);
    }
    // A pure client sends everything to the server, whatever target it names.
    checked = 1;
    if (first) expect(send_var_id(12345, &checked), 1);
    else expect(send_var_to(copy, &checked), 1);

    if (first) {
        while (!str_cmp(last_word, "bye")) wait(1);
    } else {
        // Dropped, Two gets no more time stamps and soon reports a silent server.
        dplay_timeout = 16;
        while (!silent) wait(1);
        expect_str(last_word, "end");
    }
    sys_exit(NULL);
}

/// The halves end the run themselves: a function that waits hands control back to its caller.
void main() {
    if (str_cmpi(player_name, "One")) play(1);
    else if (str_cmpi(player_name, "Two")) play(0);
    else serve();
}
