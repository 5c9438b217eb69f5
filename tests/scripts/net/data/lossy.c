// The server counts a variable up every second tick, moves an entity and sends a block of data every second; a client
// behind a poor link must get every value, in order, however late, and echoes each back. The server logs how long the
// echoes take.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ timeout 180
#include "expect.h"

#define VALUES 320
var joined, blocks;
var count, last, gaps;
var echo, echoes;
var sent_at[VALUES];
var longest, total, highest_latency;
char block[20000];

void server_event(void* object, long id) {
    var took;
    if (event_type != EVENT_VAR) return;
    // Every echo that arrives is the one after the last.
    if (echo != echoes + 1) gaps++;
    echoes = echo;
    took = total_ticks - sent_at[(long)echo - 1];
    total += took;
    if (took > longest) longest = took;
}

void client_event(void* object) {
    if (event_type == EVENT_JOIN) joined = 1;
    if (event_type == EVENT_DATA) blocks++;
    if (event_type == EVENT_VAR) {
        if (count != last + 1) gaps++;
        last = count;
    }
}

void serve() {
    ENTITY* mover;
    var next, done;
    on_server = server_event;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    diag("\nready");
    while (num_clients < 1) wait(1);
    next = total_ticks;
    while (count < VALUES) {
        while (total_ticks < next) {
            if (dplay_latency > highest_latency) highest_latency = dplay_latency;
            wait(1);
        }
        next += 2;
        count++;
        sent_at[(long)count - 1] = total_ticks;
        send_var(&count);
        mover.x += 1;
        mover.pan += 7;
        if ((long)count % 8 == 0) send_data_to(NULL, block, 20000);
    }
    while (echoes < VALUES) wait(1);
    // The value after the last tells the client that its echoes have all arrived.
    count++;
    send_var(&count);
    expect(gaps, 0);
    expect(num_clients, 1);
    diag_var("\nround trip: mean %.2f ticks", total / VALUES);
    diag_var(", longest %.2f ticks", longest);
    diag_var(", latency %.0f ms", dplay_latency);
    diag_var(" (at most %.0f)", highest_latency);
    diag("\nserver done");
    while (!done) {
        done = file_open_read("client_done.txt");
        wait(1);
    }
    file_close(done);
    sys_exit(NULL);
}

void play() {
    on_client = client_event;
    while (!joined) wait(1);
    level_load(level_name);
    while (last <= VALUES) {
        while (echo < last && echo < VALUES) {
            echo++;
            send_var(&echo);
        }
        if (dplay_latency > highest_latency) highest_latency = dplay_latency;
        wait(1);
    }
    diag_var("\nclient latency %.0f ms", dplay_latency);
    diag_var(" (at most %.0f)", highest_latency);
    expect(gaps, 0);
    expect(blocks, VALUES / 8);
    sys_exit(NULL);
}

void main() {
    if (connection == CONNECT_CLIENT) play(); else serve();
}
