// Sessions between engines in processes of their own, on the loopback address.
#include <gtest/gtest.h>

#include "../harness/run_folder.h"
#include "../harness/script_test.h"
#include "base/text.h"
#include "relay.h"

namespace tesmar {
namespace {

/// The -PORT option for a port of its own.
std::string PortOption(uint16_t port) { return Str_Format(" -PORT %u", port); }

constexpr const char* kServer = R"(
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log Red joined
//@ log Red left
include <expect.wdl>;
var left;
entity* mover;

function server_event(text, id) {
    if (event_type == event_join) { expect_str(text, "Red"); expect_true(id != 0); }
    if (event_type == event_leave) { expect_str(text, "Red"); left = event_type; }
}

function main() {
    on_server = server_event;
    level_load("room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    mover.x = 100.3;
    mover.pan = -90;
    mover.ambient = 100;
    expect(dplay_status, 8);
    diag("\nready");
    while (left == 0) { wait(1); }
    expect(left, 33);
    sys_exit(NULL);
}
)";

// The client names no level of its own to load: it takes level_name, which has to be "room.wmb"
// once it has joined. It also creates no entity, so the cube that ent_for_file() finds must be the
// server's. The status has to reach 6 before that search makes sense.
constexpr const char* kClient = R"(
include <expect.wdl>;
var joined;

function client_event(text) {
    if (event_type == event_join) { joined = 1; }
}

function main() {
    dplay_smooth = 0;
    on_client = client_event;
    while (joined == 0) { wait(1); }
    expect_str(level_name, "room.wmb");
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    wait(2);
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    expect(you.x, 100.25);
    expect_near(you.pan, 270.02, 0.01);
    expect(you.ambient, 100);
    expect(dplay_status, 6);
    sys_exit(NULL);
}
)";

// The client asks for "ARENA" while the server opened "Arena", so the join also shows that the
// case of a session's name does not matter.
TEST(Session, AClientJoinsSeesTheServersEntityAndLeaves) {
    ScriptTest server("server.wdl", kServer), client("client.wdl", kClient);
    const std::string port = PortOption(FreeUdpPort());
    server.With("options -SV -SN Arena" + port).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    // The client's script has no fixture lines, unlike the server's, so the two files are asked
    // for here.
    client.With("fixture room.wmb").With("fixture cube.mdl");
    client.With("options -CL -IP 127.0.0.1 -SN ARENA -PL Red" + port).Run();
    server.Finish();
}

/// Runs one program of data/ as a server and as a client of it, which joins from the start or from its script. The
/// client reaches the server at its own port, or at another that a relay forwards. Once the client has ended, the
/// server finds the file client_done.txt in its folder.
void RunBoth(const std::string& file, const std::string& server_options, const std::string& client_options,
             uint16_t server_port = FreeUdpPort(), uint16_t client_port = 0) {
    const std::string script = ReadWholeFile(ScriptsFolder() / "net" / "data" / file).value();
    const std::string extension = std::filesystem::path(file).extension().string();
    ScriptTest server("server" + extension, script), client("client" + extension, script);
    server.PlaysOneRole();
    client.PlaysOneRole();
    // The default for server_port is a call, evaluated anew each time RunBoth() is called without
    // one. The server always opens this port, even when the client goes through a relay.
    server.With("options -SV " + server_options + PortOption(server_port)).With("log server done").Start();
    // The client must not start before this line is in the log. If it never comes, the ASSERT
    // leaves this helper only, and the calling test carries on.
    ASSERT_TRUE(server.WaitForLog("ready"));
    // A client_port of 0 means that no relay is in between, and the client takes the server's
    // port. Whether it joins at once is left to client_options, which may hold -CL.
    client
        .With("options -IP 127.0.0.1 -PL Blue " + client_options + PortOption(client_port ? client_port : server_port))
        .Run();
    server.folder.Write("client_done.txt", "");
    server.Finish();
}

// The client's options have no -CL, so here it is the script that joins.
TEST(Session, ValuesSkillsAndCreationBetweenQuillPrograms) { RunBoth("values.c", "-SN duel", "-SN duel"); }

// The same program as above with another session name. No option sets a key, so whatever key the
// ends share has to come from the program's side.
TEST(Session, ValuesArrivePackedWhenBothEndsHaveTheKey) { RunBoth("values.c", "-SN sealed", "-SN sealed"); }

/// Runs one program of data/ as a server and as two clients of it, named One and Two. The second client starts once the
/// server has logged `second_after`.
void RunThree(const std::string& file, const std::string& second_after = "ready") {
    // All three engines run the same text and have to find out their role for themselves.
    const std::string script = ReadWholeFile(ScriptsFolder() / "net" / "data" / file).value();
    const std::string extension = std::filesystem::path(file).extension().string();
    ScriptTest server("server" + extension, script), first("first" + extension, script),
        second("second" + extension, script);
    for (ScriptTest* engine : {&server, &first, &second}) engine->PlaysOneRole();
    const std::string port = PortOption(FreeUdpPort());
    server.With("options -SV -SN duel" + port).With("log server done").Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    // Start() and not Run(), because One has to stay in the session while Two comes and goes.
    first.With("options -CL -IP 127.0.0.1 -SN duel -PL One" + port).Start();
    // This holds Two back until the server has reached a chosen point. With the default it is the
    // line already waited for above, so Two follows One without a further condition.
    ASSERT_TRUE(server.WaitForLog(second_after));
    second.With("options -CL -IP 127.0.0.1 -SN duel -PL Two" + port).Run();
    // Run() has seen Two to its end, so One is finished next and the server last, as both clients
    // depend on it.
    first.Finish();
    server.Finish();
}

// Two is started only after the server has logged "moved", which makes it the late joiner; One is
// started before that.
TEST(Session, ALateJoinerAndALevelChange) { RunThree("late_joiner.wdl", "moved"); }

TEST(Session, TheServerSendsToOneClientByItsIdOrEntityAndDropsOneById) { RunThree("targets.c"); }

// With -CL among its options the client joins from the start, as in the two tests below.
TEST(Session, AnAnswerForARemovedPlaceholderTakesNoOtherEntity) {
    RunBoth("placeholders.wdl", "-SN duel", "-CL -SN duel");
}

TEST(Session, AnEntityHearsThatItsClientHasGone) { RunBoth("departures.wdl", "-SN duel", "-CL -SN duel"); }

TEST(Session, AStringThatOnStringRemovesRaisesNoStringEvent) {
    RunBoth("removed_string.wdl", "-SN duel", "-CL -SN duel");
}

// Three leave events are awaited, since a single one would also come from a report made only once.
// The server's main() returns without sys_exit(), so its process stays until the test kills it.
TEST(Session, ASilentServerIsReportedEveryFrame) {
    ScriptTest server("server.wdl", R"(
        function main() { level_load("room.wmb"); diag("\nready"); })");
    // The timeout is set before the join, so it holds for the whole session. Since the reports can
    // come only after 16 ticks of silence, total_ticks must be beyond 16 by the third.
    ScriptTest client("client.wdl", R"(
        include <expect.wdl>;
        var joined;
        var leaves;
        function client_event(object) {
            if (event_type == event_join) { joined = 1; }
            if (event_type == event_leave) { leaves += 1; }
        }
        function main() {
            dplay_timeout = 16;
            on_client = client_event;
            while (joined == 0) { wait(1); }
            level_load(level_name);
            while (dplay_status < 6) { wait(1); }
            diag("\nwaiting");
            while (leaves < 3) { wait(1); }
            expect_true(total_ticks > 16);
            sys_exit(NULL);
        })");
    const std::string port = PortOption(FreeUdpPort());
    server.With("fixture room.wmb").With("options -SV -SN duel" + port).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    client.With("fixture room.wmb").With("options -CL -IP 127.0.0.1 -SN duel" + port).Start();
    // The client logs this once it has joined and loaded the level. Killing the server earlier
    // would leave it in one of the loops before, which do not count leave events.
    ASSERT_TRUE(client.WaitForLog("waiting"));
    // The server gets no chance to close the session, so the client can learn of its end only from
    // the silence. For the same reason there is no Finish() for the server.
    server.Kill();
    client.Finish();
}

// The keys are 5 and 6 and all else matches, so the keys alone must keep the client out. The
// server checks this at the end with num_clients.
TEST(Session, PeersWithUnequalKeysCannotJoin) {
    // The server stays until the client has given up, however late that client starts.
    ScriptTest server("server.wdl", R"(
        //@ no-log joined
        include <expect.wdl>;
        var dplay_encrypt = 5;
        function main() {
            level_load("room.wmb");
            diag("\nready");
            var go_on = 0;
            while (go_on == 0) { go_on = file_open_read("go_on.txt"); wait(1); }
            file_close(go_on);
            expect(num_clients, 0);
            sys_exit(NULL);
        })");
    // The client gives the join 32 ticks and then expects the status to be still 1. It needs no
    // fixture, as it never gets as far as loading a level.
    ScriptTest client("client.wdl", R"(
        include <expect.wdl>;
        var dplay_encrypt = 6;
        function main() {
            while (total_ticks < 32) { wait(1); }
            expect(dplay_status, 1);
            sys_exit(NULL);
        })");
    const std::string port = PortOption(FreeUdpPort());
    server.With("fixture room.wmb").With("options -SV -SN duel" + port).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    client.With("options -CL -IP 127.0.0.1 -SN duel -PL Red" + port).Run();
    // The server's script tries to open this file once a frame and goes on when it gets a handle.
    // An empty file will do, as nothing is read from it. It is written after the client has ended,
    // so num_clients is checked when the attempt is over.
    server.folder.Write("go_on.txt", "");
    server.Finish();
}

/// Runs one script as a server that logs "ready" and as a client named Red, which may have one directive more.
void RunServerAndClient(const std::string& extension, const char* script, const char* client_directive = nullptr) {
    // Here `extension` comes without its dot: "c" gives server.c. Unlike RunBoth(), this helper
    // writes no file for the server, so the script itself must bring the server to its end, for
    // instance on a leave event or after a number of reports.
    ScriptTest server("server." + extension, script), client("client." + extension, script);
    server.PlaysOneRole();
    client.PlaysOneRole();
    const std::string port = PortOption(FreeUdpPort());
    server.With("options -SV -SN duel" + port).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    // Added before Run(), which starts the client. Without a directive, both ends differ only in
    // their options.
    if (client_directive) client.With(client_directive);
    client.With("options -CL -IP 127.0.0.1 -SN duel -PL Red" + port).Run();
    server.Finish();
}

// Five blocks of 60000 bytes make 300000, well under the packet size of 2000000 but far beyond
// what one UDP datagram can hold. The size is set before the script splits into its roles, so it
// holds at both ends. The server sends `blocks` back only when it has counted five; if one were
// lost, neither end would leave its loop.
TEST(Session, NothingIsLostUnderTheLargestPacketSize) {
    // Five blocks in one frame make one packet at this packet size, too long for any peer to take.
    constexpr const char* kScript = R"(
        #include "expect.h"
        var joined, left, blocks, answered;
        char block[60000];
        void server_event(void* object, long id) {
            if (event_type == EVENT_DATA) blocks++;
            if (event_type == EVENT_LEAVE) left = 1;
        }
        void client_event(void* object) {
            if (event_type == EVENT_JOIN) joined = 1;
            if (event_type == EVENT_VAR) answered = 1;
        }
        void main() {
            int i;
            dplay_packetsize = 2000000;
            if (connection == CONNECT_CLIENT) {
                on_client = client_event;
                while (!joined) wait(1);
                for (i = 0; i < 5; i++) send_data_to(NULL, block, 60000);
                while (!answered) wait(1);
                expect(blocks, 5);
                sys_exit(NULL);
            }
            on_server = server_event;
            diag("\nready");
            while (blocks < 5) wait(1);
            send_var(&blocks);
            while (!left) wait(1);
            sys_exit(NULL);
        })";
    RunServerAndClient("c", kScript);
}

// The ends take turns through `report`. At the first one the client's music is playing, and the
// server plays a sound at the box for four frames and then removes the box. The client sees the
// box vanish and checks its music. If it took the server's sound for its own first one, the music
// would end with the box. The second report lets the server exit, and the client waits four frames
// more so that it can still go out.
TEST(Session, TheServersSoundsAreNotTheClientsOwn) {
    // The client's music and the server's first sound at an entity are each the first play of their machine.
    constexpr const char* kScript = R"(
        //@ fixture room.wmb
        //@ fixture cube.mdl
        //@ fixture tone.wav
        include <expect.wdl>;
        SOUND tone_snd, "tone.wav";
        var joined;
        var reports;
        var report;
        var music;
        entity* box;
        function server_event(object, id) { if (event_type == event_var) { reports += 1; } }
        function client_event(object) { if (event_type == event_join) { joined = 1; } }
        function serve() {
            on_server = server_event;
            level_load("room.wmb");
            box = ent_create("cube.mdl", vector(100, 0, 0), NULL);
            diag("\nready");
            while (reports < 1) { wait(1); }
            ent_playsound(box, tone_snd, 100);
            wait(4);
            ent_remove(box);
            while (reports < 2) { wait(1); }
            sys_exit(NULL);
        }
        function play() {
            on_client = client_event;
            while (joined == 0) { wait(1); }
            level_load(level_name);
            while (dplay_status < 6) { wait(1); }
            music = snd_loop(tone_snd, 100, 0);
            report = 1;
            send_var(report);
            while (ent_for_file("cube.mdl") != NULL) { wait(1); }
            wait(2);
            // The sound at the entity has ended with it, and the music goes on.
            expect(snd_playing(music), 1);
            report = 2;
            send_var(report);
            wait(4);
            sys_exit(NULL);
        }
        function main() { if (connection == connect_client) { play(); } else { serve(); } })";
    // The extra directive goes to the client alone, where the music is played and checked.
    RunServerAndClient("wdl", kScript, "without -NS");
}

// The server counts the events and not the value, so the client can send the same 1 three times.
// After the first, the server emits its effect during a pause and then sends `marker`; four frames
// after that arrives, an effect that had slipped out would have shown in `sparks`. After the
// second, it emits one without a pause, which the client must see. After the third, it checks that
// its own count stayed 0. The pause is set and lifted without a wait(), so it has to count at the
// moment of the call.
TEST(Session, EffectsAreTheClientsAndNotDuringAPause) {
    // A dedicated server shows no particles, so it emits none; while it is paused it sends none either.
    constexpr const char* kScript = R"(
        //@ fixture room.wmb
        include <expect.wdl>;
        var joined;
        var reports;
        var report;
        var sparks;
        var marker;
        function spark(particle) { sparks += 1; }
        function server_event(object, id) { if (event_type == event_var) { reports += 1; } }
        function client_event(object) {
            if (event_type == event_join) { joined = 1; }
            if (event_type == event_var) { marker += 1; }
        }
        function serve() {
            on_server = server_event;
            level_load("room.wmb");
            diag("\nready");
            while (reports < 1) { wait(1); }
            freeze_mode = 1;
            effect(spark, 3, vector(0, 0, 0), nullvector);
            freeze_mode = 0;
            marker = 1;
            send_var(marker);
            while (reports < 2) { wait(1); }
            effect(spark, 3, vector(0, 0, 0), nullvector);
            while (reports < 3) { wait(1); }
            expect(sparks, 0);
            sys_exit(NULL);
        }
        function play() {
            on_client = client_event;
            while (joined == 0) { wait(1); }
            level_load(level_name);
            while (dplay_status < 6) { wait(1); }
            report = 1;
            send_var(report);
            while (marker == 0) { wait(1); }
            wait(4);
            expect(sparks, 0);
            send_var(report);
            while (sparks == 0) { wait(1); }
            send_var(report);
            wait(4);
            sys_exit(NULL);
        }
        function main() { if (connection == connect_client) { play(); } else { serve(); } })";
    RunServerAndClient("wdl", kScript);
}

TEST(Session, AClientBehindALossyLinkEndsInTheServersState) {
    const uint16_t server_port = FreeUdpPort(), relay_port = FreeUdpPort();
    // A delay of 20 ms give or take 20 means 0 to 40 ms, enough for datagrams to overtake each
    // other. The relay is built before the engines start and lasts until both have ended.
    const Relay relay(
        {.listen_port = relay_port, .server_port = server_port, .drop_percent = 20, .delay_ms = 20, .jitter_ms = 20});
    // The last two arguments part the ways: the server opens server_port, while the client is sent
    // to the relay's.
    RunBoth("relay.wdl", "-SN duel", "-CL -SN duel", server_port, relay_port);
    // Shows that the link did lose something, since otherwise the same end state would prove
    // little.
    EXPECT_GT(relay.Dropped(), 0);
}

}  // namespace
}  // namespace tesmar
