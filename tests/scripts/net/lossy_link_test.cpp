// Sessions over a poor network: a relay between a client and the server loses, delays, reorders and doubles datagrams.
#include <gtest/gtest.h>

#include "../harness/run_folder.h"
#include "../harness/script_test.h"
#include "base/text.h"
#include "relay.h"

namespace tesmar {
namespace {

// The leading space lets the result be appended to an options line that already has words: port
// 5000 gives " -PORT 5000".
std::string PortOption(uint16_t port) { return Str_Format(" -PORT %u", port); }

/// Runs one program of data/ as a server and as a client named Blue that reaches it through `relay`, at `relay_port`.
/// Once the client has ended, the server finds the file client_done.txt in its folder.
void RunBehindRelay(const std::string& file, uint16_t server_port, uint16_t relay_port) {
    const std::string script = ReadWholeFile(ScriptsFolder() / "net" / "data" / file).value();
    // The extension keeps its dot, so "lossy.c" gives ".c" and the two scripts are named server.c
    // and client.c.
    const std::string extension = std::filesystem::path(file).extension().string();
    ScriptTest server("server" + extension, script), client("client" + extension, script);
    server.PlaysOneRole();
    client.PlaysOneRole();
    // The server opens its own port while the client further down is given the relay's. That
    // difference alone takes the traffic through the relay.
    server.With("options -SV -SN duel" + PortOption(server_port)).With("log server done").Start();
    // A failed ASSERT leaves this function only. The test that called it goes on with its own
    // checks.
    ASSERT_TRUE(server.WaitForLog("ready"));
    client.With("options -CL -IP 127.0.0.1 -SN duel -PL Blue" + PortOption(relay_port)).Run();
    // Written after Run() has returned and before Finish(), so that a server script that waits for
    // the file can still come to its end.
    server.folder.Write("client_done.txt", "");
    server.Finish();
}

// Loss and delay strike both directions. A datagram waits 300 ms give or take 150, so 150 to 450
// ms, and a request with its answer spends 300 to 900 ms in the relay. Both get through at the
// first try in about 0.8 * 0.8 = 64 of 100 cases, so the values arrive complete only if lost ones
// are sent again.
TEST(LossyLink, EveryValueArrivesInOrderAtAFifthLostAndAThirdOfASecondLate) {
    const uint16_t server_port = FreeUdpPort(), relay_port = FreeUdpPort();
    const Relay relay({.listen_port = relay_port,
                       .server_port = server_port,
                       .drop_percent = 20,
                       .delay_ms = 300,
                       .jitter_ms = 150,
                       .duplicate_percent = 5});
    RunBehindRelay("lossy.c", server_port, relay_port);
    // Without a single loss the run would have shown nothing about a poor link, so the test
    // insists on at least one.
    EXPECT_GT(relay.Dropped(), 0);
}

// The two scripts and the test take turns. The client sends `report` once it is in the level, the
// server answers with "in step" in its log, and the test then cuts the link. From there each end
// waits by itself: the client for three leave events, the server for one.
TEST(LossyLink, WhenTheLinkIsCutBothEndsSaySo) {
    // The server drops the client from its list and its count; the client hears that its server is silent in every
    // frame until it ends the session itself. Variables are known by their place in the script, so both ends run one.
    constexpr const char* kScript = R"(
        //@ fixture room.wmb
        //@ timeout 120
        include <expect.wdl>;
        var joined;
        var report;
        var left;
        var leaves;
        function server_event(object, id) {
            if (event_type == event_leave) { expect_str(object, "Blue"); left += 1; }
        }
        function client_event(object) {
            if (event_type == event_join) { joined = 1; }
            if (event_type == event_leave) { leaves += 1; }
        }
        function serve() {
            on_server = server_event;
            level_load("room.wmb");
            diag("\nready");
            while (report == 0) { wait(1); }
            expect(num_clients, 1);
            diag("\nin step");
            while (left == 0) { wait(1); }
            wait(1);
            expect(num_clients, 0);
            expect(left, 1);
            expect(client_drop("Blue"), 0);
            sys_exit(NULL);
        }
        function play() {
            on_client = client_event;
            while (joined == 0) { wait(1); }
            level_load(level_name);
            while (dplay_status < 6) { wait(1); }
            report = 1;
            send_var(report);
            // Long enough that no stall of the lossy link counts, short enough for the test.
            dplay_timeout = 96;
            leaves = 0;
            var frames = 0;
            while (leaves < 3) { frames += 1; wait(1); }
            // One leave a frame, and the session is still open.
            expect_true(frames >= 3);
            expect(connection, 2);
            expect(dplay_status, 6);
            session_close();
            expect(connection, 0);
            expect(dplay_status, 0);
            sys_exit(NULL);
        }
        function main() { if (connection == connect_client) { play(); } else { serve(); } })";
    ScriptTest server("server.wdl", kScript), client("client.wdl", kScript);
    // With() takes the same kind of directive as the //@ lines of a script. This one is for the
    // server alone, so it cannot stand in the text that both ends share.
    server.PlaysOneRole().With("log Blue left");
    client.PlaysOneRole();
    const uint16_t server_port = FreeUdpPort(), relay_port = FreeUdpPort();
    // Not const, unlike the other relays here, because Sever() changes it.
    Relay relay({.listen_port = relay_port,
                 .server_port = server_port,
                 .drop_percent = 20,
                 .delay_ms = 300,
                 .jitter_ms = 150,
                 .duplicate_percent = 5});
    server.With("options -SV -SN duel" + PortOption(server_port)).Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    // Start() and not Run(), as the test has to cut the link while both ends are still running.
    client.With("options -CL -IP 127.0.0.1 -SN duel -PL Blue" + PortOption(relay_port)).Start();
    // The server logs this only after the client's variable has arrived and one client was
    // counted. A cut before that could strike the join or the loading of the level, where the
    // client's script waits in loops that a dead link would never end.
    ASSERT_TRUE(server.WaitForLog("in step"));
    // Both directions go dead, so the client's session_close() cannot reach the server through the
    // relay. The server has to find out from the silence.
    relay.Sever();
    client.Finish();
    server.Finish();
}

// The client's script sends no request itself and just waits for the join event, so a second
// request can come only from the engine.
TEST(LossyLink, AJoinWhoseFirstDatagramsAreLostIsAskedAgain) {
    ScriptTest server("server.wdl", R"(
        //@ fixture room.wmb
        //@ log Blue joined
        //@ log Blue left
        var left;
        function server_event(object, id) { if (event_type == event_leave) { left = 1; } }
        function main() {
            on_server = server_event;
            level_load("room.wmb");
            diag("\nready");
            while (left == 0) { wait(1); }
            sys_exit(NULL);
        })");
    ScriptTest client("client.wdl", R"(
        include <expect.wdl>;
        var joined;
        function client_event(object) { if (event_type == event_join) { joined = 1; } }
        function main() {
            on_client = client_event;
            while (joined == 0) { wait(1); }
            expect(dplay_status, 2);
            sys_exit(NULL);
        })");
    // One lost datagram calls for one repeat; three show that the asking goes on. With 3, the
    // first three from the client vanish and the fourth passes.
    for (const int lost : {1, 3}) {
        SCOPED_TRACE(lost);
        const uint16_t server_port = FreeUdpPort(), relay_port = FreeUdpPort();
        // Made anew in each round, so that its count of client datagrams and its count of losses
        // start at 0.
        const Relay relay(
            {.listen_port = relay_port, .server_port = server_port, .drop_percent = 0, .drop_first = lost});
        server.With("options -SV -SN duel" + PortOption(server_port)).Start();
        ASSERT_TRUE(server.WaitForLog("ready"));
        client.With("options -CL -IP 127.0.0.1 -SN duel -PL Blue" + PortOption(relay_port)).With("log found").Run();
        server.Finish();
        // An exact count is possible because a drop_percent of 0 never drops anything and the link
        // is not severed. The first `lost` datagrams from the client are then the only losses.
        EXPECT_EQ(relay.Dropped(), lost);
    }
}

}  // namespace
}  // namespace tesmar
