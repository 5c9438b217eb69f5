// A client's copy of an entity that the server moves, watched frame by frame at several update and time-stamp rates.
#include <gtest/gtest.h>

#include <optional>

#include "../harness/run_folder.h"
#include "../harness/script_test.h"
#include "base/text.h"
#include "relay.h"

namespace tesmar {
namespace {

struct Rates {
    const char* name;
    double update, ping;  ///< Ticks; 0 keeps the engine's default.
    double turn = 0;      ///< Degrees a tick.
    int send_now = 0;     ///< Frames between two updates sent at once; 0 for none.
    /// Whether the copy moves in every frame. One sent at once starts its samples afresh, and stands until the next.
    bool always_moving = true;
    int stall_frames = 0, stall_ms = 0;  ///< How often and how long the client is held up; 0 for never.
    /// Whether the server's own dplay_smooth keeps its default; where it is 0, the clients smooth all the same, and a
    /// time stamp goes out before each update with motion.
    bool server_smooths = true;
    int server_stall_frames = 0, server_stall_ms = 0;  ///< The same for the server.
    bool stops = false;      ///< Whether the server stops the entity at the end, rather than stop sending it.
    bool from_rest = false;  ///< Whether the entity stands for a while before it starts, and the start is watched.
    bool jumps = false;      ///< Whether the entity is put further on as it moves, and what follows is watched.
    int crowd = 0;           ///< How many other entities move beside it, in the packets of each update before its own.
    int jitter_ms = 0;  ///< Where not 0, the packets go through a relay that holds each back for 1 to 2 times this.
    /// The longest step back allowed: four intervals of positions rounded to 1/8 unit, and a stamp held up a little.
    double retreat = 0.75;
};

/// The case goes in front of the script as globals that both ends read.
std::string WithRates(const Rates& rates) {
    const std::string script = ReadWholeFile(ScriptsFolder() / "net" / "data" / "smoothing.wdl").value();
    return Str_Format(
               "var update_rate = %g;\nvar ping_rate = %g;\nvar turn_rate = %g;\nvar send_now_frames = %d;\n"
               "var always_moving = %d;\nvar stall_frames = %d;\nvar stall_ms = %d;\nvar server_smooths = %d;\n"
               "var server_stall_frames = %d;\nvar server_stall_ms = %d;\nvar stops = %d;\nvar crowd = %d;\n"
               "var allowed_retreat = %g;\nvar from_rest = %d;\nvar jumps = %d;\n",
               rates.update, rates.ping, rates.turn, rates.send_now, rates.always_moving, rates.stall_frames,
               rates.stall_ms, rates.server_smooths, rates.server_stall_frames, rates.server_stall_ms, rates.stops,
               rates.crowd, rates.retreat, rates.from_rest, rates.jumps) +
           script;
}

class Smoothing : public testing::TestWithParam<Rates> {};

TEST_P(Smoothing, TheClientsCopyMovesInEveryFrameAndStopsWithTheUpdates) {
    const std::string script = WithRates(GetParam());
    ScriptTest server("server.wdl", script), client("client.wdl", script);
    server.PlaysOneRole();
    client.PlaysOneRole();
    const uint16_t port = FreeUdpPort();
    uint16_t client_port = port;
    std::optional<Relay> relay;
    if (const int jitter = GetParam().jitter_ms) {
        client_port = FreeUdpPort();
        relay.emplace(RelaySettings{.listen_port = client_port,
                                    .server_port = port,
                                    .drop_percent = 0,
                                    .delay_ms = 3 * jitter / 2,
                                    .jitter_ms = jitter / 2});
    }
    server.With(Str_Format("options -SV -SN duel -PORT %u", port)).With("log server done").Start();
    ASSERT_TRUE(server.WaitForLog("ready"));
    // The client traces the kind of each message it reads: a time stamp, then the model that makes the entity that
    // follows the level's post.
    client.With("log |11(ts")
        .With("log |41(e1:cre)")
        .With(Str_Format("options -CL -IP 127.0.0.1 -SN duel -PL Blue -PORT %u", client_port))
        .Run();
    server.folder.Write("client_done.txt", "");
    server.Finish();
    // Frames, frames without movement, frames backwards and the longest step back, units a tick, the longest step and
    // the largest turn of a frame beyond what its own time moves the copy, how far the copy crept once at rest, and the
    // frames without movement and the longest such step after the start or the jump.
    std::cout << GetParam().name << ": " << client.folder.Read("figures.txt").value_or("no figures") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Rates, Smoothing,
                         testing::Values(Rates{"default", 0, 0}, Rates{"entrate8", 8, 0}, Rates{"entrate16", 16, 0},
                                         Rates{"entrate64", 64, 0}, Rates{"entrate2", 2, 0},
                                         Rates{"entrate16_pingrate32", 16, 32}, Rates{"entrate4_pingrate1", 4, 1},
                                         Rates{"sent_at_once", 8, 0, 0, 100, false}, Rates{"spinning", 8, 0, 1.25},
                                         Rates{"entrate2_held_up", 2, 0, 0, 0, true, 9, 90},
                                         Rates{"default_held_up", 0, 0, 0, 0, true, 13, 50},
                                         Rates{"entrate16_held_up", 16, 0, 0, 0, true, 11, 120},
                                         Rates{"entrate8_held_up_once", 8, 0, 0, 0, true, 1000, 500},
                                         Rates{"spinning_held_up", 8, 0, 1.25, 0, true, 9, 90},
                                         Rates{"server_not_smoothing", 0, 0, 0, 0, true, 0, 0, false},
                                         Rates{"server_not_smoothing_stops", 8, 0, 0, 0, true, 0, 0, false, 0, 0, true},
                                         Rates{"stops", 0, 0, 0, 0, true, 0, 0, true, 0, 0, true},
                                         Rates{"server_not_smoothing_held_up", 2, 0, 0, 0, true, 9, 90, false},
                                         Rates{"server_held_up", 0, 0, 0, 0, true, 0, 0, true, 7, 120},
                                         Rates{"entrate8_server_held_up", 8, 0, 0, 0, true, 0, 0, true, 7, 120},
                                         Rates{.name = "crowd_jittering", .crowd = 60, .jitter_ms = 20, .retreat = 0.2},
                                         Rates{.name = "start_entrate8", .update = 8, .ping = 0, .from_rest = true},
                                         Rates{.name = "start_entrate16", .update = 16, .ping = 0, .from_rest = true},
                                         Rates{.name = "start_entrate32", .update = 32, .ping = 0, .from_rest = true},
                                         Rates{.name = "jump_entrate16", .update = 16, .ping = 0, .jumps = true}),
                         [](const testing::TestParamInfo<Rates>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesmar
