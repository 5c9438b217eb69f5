// The sample games, played through tesmar.exe as a player would: with keys from a demo tape, and for the yard also
// as a server and a client of one session. What happened is read from the log, where the games announce it. A game
// that loses the focus lets go of its keys, so these play on a desktop of their own.
//@ desktop
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>

#include "../net/relay.h"
#include "sample_play.h"

namespace tesmar {
namespace {

/// The numbers of the first log line that starts with `prefix` and goes on "at X Y with N points".
struct HeroReport {
    int x, y, points;
};
std::optional<HeroReport> FindReport(const std::string& log, const std::string& prefix) {
    const std::regex pattern("\n" + prefix + " at (-?[0-9]+) (-?[0-9]+) with ([0-9]+) points");
    std::smatch found;
    if (!std::regex_search(log, found, pattern)) return std::nullopt;
    return HeroReport{std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3])};
}

/// The hero walks to the gem ahead and saves. Then it walks on into the stack of crates, and loads: it is back where it
/// saved, with the score it had then.
TEST(Samples, YardWalkKnockSaveAndLoad) {
    ScriptTest game("main.c", SampleScript("yard", "main.c"));
    PlayShipped(game, "yard", "main.c");
    const Bytes tape = DemoTape()
                           .Press(30, 'W')
                           .Release(80, 'W')
                           .Tap(90, VK_F2)
                           .Press(110, 'W')
                           .Release(260, 'W')
                           .Tap(270, VK_F3)
                           .Close(330)
                           .Build();
    game.folder.Write("tape.rec", tape);
    game.With("options -RPL").With("without -NS").With("timeout 240");
    game.With("log Heroes in the yard: 1").With("log A gem: 10 points").With("log saved at");
    game.With("log A crate falls: 5 points").With("log loaded at");
    game.Run();

    const std::string log = game.folder.Log();
    const auto saved = FindReport(log, "saved"), loaded = FindReport(log, "loaded");
    ASSERT_TRUE(saved && loaded) << log;
    EXPECT_GT(saved->x, -500) << "the hero has walked from where it started";
    EXPECT_EQ(saved->points, 10);
    EXPECT_EQ(loaded->x, saved->x);
    EXPECT_EQ(loaded->y, saved->y);
    EXPECT_EQ(loaded->points, saved->points);
}

/// A server and a client of one session each see both heroes, and the server hears the client come and go.
TEST(Samples, YardServerAndClientSeeEachOther) {
    ScriptTest server("server.c", SampleScript("yard", "main.c")), client("client.c", SampleScript("yard", "main.c"));
    PlayShipped(server, "yard", "main.c");
    PlayShipped(client, "yard", "main.c");
    const std::string port = " -PORT " + std::to_string(FreeUdpPort());
    server.With("options -SV -SN yard" + port).With("log Blue comes into the yard").With("log Blue leaves").Start();
    ASSERT_TRUE(server.WaitForLog("Heroes in the yard: 1"));
    client.With("options -CL -SN yard -IP 127.0.0.1 -PL Blue" + port).Start();
    ASSERT_TRUE(client.WaitForLog("Heroes in the yard: 2"));
    ASSERT_TRUE(server.WaitForLog("Heroes in the yard: 2"));
    client.Close();
    ASSERT_TRUE(server.WaitForLog("Blue leaves the yard"));
    server.Close();
}

/// How far the marble rolls in 300 frames, with Up held for 180 of them or with no keys at all.
int MarbleRun(std::string_view role, bool pushed) {
    ScriptTest game(role, SampleScript("marble", "main.wdl"));
    PlayShipped(game, "marble", "main.wdl");
    DemoTape tape;
    if (pushed) tape.Press(60, VK_UP).Release(240, VK_UP);
    game.folder.Write("tape.rec", tape.Close(300).Build());
    game.With("options -RPL").With("timeout 240").With("log Rolled");
    game.Run();
    std::smatch rolled;
    const std::string log = game.folder.Log();
    if (!std::regex_search(log, rolled, std::regex("Rolled: ([0-9]+)"))) return -1;
    return std::stoi(rolled[1]);
}

/// The marble rests on the flat meadow where it starts, and rolls when Up pushes it.
TEST(Samples, MarbleRollsWhenPushed) {
    EXPECT_EQ(MarbleRun("idle.wdl", false), 0);
    EXPECT_GT(MarbleRun("pushed.wdl", true), 200);
}

}  // namespace
}  // namespace tesmar
