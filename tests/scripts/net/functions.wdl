// The multiplayer functions of a game that plays alone, a session it opens itself, and their argument checks.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log Malfunction W1519: Invalid entity in main
//@ log Malfunction W1519: Invalid entity in main
//@ box ok Error E1515: Invalid arguments in main
//@ log Malfunction W1501: Empty pointer in main
//@ log no server found
include <expect.wdl>;

var plain;
var scratch[3];
var bogus = 3;  // no entity's address
string word = "word";

function main() {
    warn_level = 0;
    level_load("room.wmb");
    you = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    expect(send_skill(you.skill1, 0), 1);
    expect(send_var(plain), 1);
    expect(SEND(scratch), 0);
    expect(SEND(NULL), 0);  // the one error, not an empty pointer besides
    expect(send_var_to(NULL, you.skill1), 0);
    // Alone, the targeted sends have no one to send to, and are done.
    expect(send_skill_to(NULL, you.skill1, 0), 1);
    expect(send_skill_id(5, you.skill1, send_vec), 1);
    expect(send_var_id(5, plain), 1);
    expect(send_string_to(you, word), 1);
    expect(send_string_id(5, word), 1);
    expect(send_data_to(NULL, word, 4), 1);  // WDL passes the value of a pointer: here the STRING
    expect(send_data_id(5, word, 4), 1);
    expect(send_data_id(5, word, 0), 0);  // nothing to send
    expect(client_drop_id(5), 0);
    expect(client_drop(NULL), 0);
    expect_true(ent_sendnow(you) == you);
    expect_true(ent_sendnow(bogus) == NULL);
    expect_true(ent_playsound(you, NULL, 100) < 0);
    str_for_id(NULL, 0);
    expect_str(message, "");

    dplay_port = 0;  // any free port
    expect(session_open("a session whose name is forty characters"), 3);
    expect(str_len(session_name), 31);
    expect(dplay_status, 8);
    expect(num_clients, 0);
    expect_true(ent_playsound(you, NULL, 100) < 0);  // a server has no sound to tell its clients of
    expect_str(str_for_id(NULL, 0), "LocalClient");  // the player of a server that plays too
    expect_str(str_for_id(NULL, 7), "");
    expect(client_drop(NULL), 0);
    expect(client_drop_id(0), 0);  // the server's own player stays
    expect_str(str_for_id(NULL, 0), "LocalClient");
    session_close();
    expect(connection, 0);
    expect(dplay_status, 0);

    dplay_timeout = 16;
    expect(session_connect("nobody", "127.0.0.1"), 0);
    expect(connection, 0);
    sys_exit(NULL);
}
