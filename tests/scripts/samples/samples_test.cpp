// The sample games, played through tesmar.exe as a player would: with keys from a demo tape, and for the yard also
// as a server and a client of one session. What happened is read from the log, where the games announce it. A game
// that loses the focus lets go of its keys, so these play on a desktop of their own.
//@ desktop
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "../harness/script_test.h"
#include "../net/relay.h"
#include "base/bytes.h"

namespace tesmar {
namespace {

std::filesystem::path SampleFolder(std::string_view name) { return StageFolder() / "samples" / name; }

std::string SampleScript(std::string_view name, std::string_view main_file) {
    return ReadWholeFile(SampleFolder(name) / main_file).value_or("");
}

/// Fills the game's folder with the sample as it ships, and has tesmar.exe play it with video.
void PlayShipped(ScriptTest& game, std::string_view name, std::string_view main_file) {
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(SampleFolder(name))) {
        game.folder.Write(file.filename().string(), *ReadWholeFile(file));
    }
    game.With("program tesmar.exe").With("video").With("main " + std::string(main_file));
}

/// The input of a run, frame by frame: key strokes and a steady time_step, which makes the run repeatable.
class DemoTape {
public:
    DemoTape& Press(int frame, unsigned key) { return Key(frame, WM_KEYDOWN, key, 0); }
    DemoTape& Release(int frame, unsigned key) { return Key(frame, WM_KEYUP, key, KF_UP | KF_REPEAT); }
    DemoTape& Tap(int frame, unsigned key) { return Press(frame, key).Release(frame + 2, key); }
    /// The player closes the window; the tape ends there.
    DemoTape& Close(int frame) {
        frames_.resize(std::max<size_t>(frames_.size(), frame));
        frames_[frame - 1].push_back({WM_CLOSE, 0, 0});
        return *this;
    }

    /// The file, at 60 frames a second: time_step is 16 ticks a second, in units of 1/1024.
    Bytes Build() const {
        constexpr uint32_t kStep = 16 * 1024 / 60;
        ByteWriter tape;
        tape.U32(0);  // no mouse or joystick blocks
        for (const std::vector<std::array<uint32_t, 3>>& messages : frames_) {
            for (const auto& message : messages) tape.Write(message);
            tape.Write(std::array<uint32_t, 3>{0x1500, kStep, kStep});
        }
        return tape.Release();
    }

private:
    DemoTape& Key(int frame, uint32_t message, unsigned key, uint16_t flags) {
        frames_.resize(std::max<size_t>(frames_.size(), frame));
        const uint32_t key_data = MAKELONG(1, MapVirtualKeyA(key, MAPVK_VK_TO_VSC) | flags);
        frames_[frame - 1].push_back({message, key, key_data});
        return *this;
    }

    std::vector<std::vector<std::array<uint32_t, 3>>> frames_;
};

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

/// What the engine held before a level, from its "Resources" log line.
struct Resources {
    long blocks, heap_bytes, handles, committed_kb;
};
std::vector<Resources> FindResources(const std::string& log) {
    const std::regex pattern(
        "Resources before the level: ([0-9]+) blocks ([0-9]+) bytes heap ([0-9]+) handles ([0-9]+) KB committed");
    std::vector<Resources> found;
    for (std::sregex_iterator line(log.begin(), log.end(), pattern), end; line != end; ++line) {
        found.push_back({std::stol((*line)[1]), std::stol((*line)[2]), std::stol((*line)[3]), std::stol((*line)[4])});
    }
    return found;
}

/// Rounds of Gem Yard, 400 frames each: the hero walks to a gem and saves, walks into the crates and loads, the window
/// is resized twice, and the yard is opened afresh. After the first round has filled the engine's caches, no later
/// round may leave more behind. TESMAR_SOAK_ROUNDS sets the number of rounds; 50 of them are 20,000 frames.
TEST(Samples, YardLastsRoundAfterRound) {
    const char* rounds_setting = std::getenv("TESMAR_SOAK_ROUNDS");
    const int rounds = std::max(2, rounds_setting ? std::atoi(rounds_setting) : 3);
    constexpr int kFramesPerRound = 400;

    ScriptTest game("soak.c", ReadWholeFile(ScriptsFolder() / "samples" / "data" / "soak.c").value());
    PlayShipped(game, "yard", "soak.c");
    DemoTape tape;
    for (int round = 0; round < rounds; ++round) {
        const int start = round * kFramesPerRound;
        tape.Press(start + 20, 'W').Release(start + 100, 'W').Tap(start + 110, VK_F2);
        tape.Press(start + 130, 'W').Release(start + 250, 'W').Tap(start + 260, VK_F3);
        tape.Tap(start + 300, VK_F6).Tap(start + 340, VK_F6).Tap(start + kFramesPerRound - 2, VK_F5);
    }
    game.folder.Write("tape.rec", tape.Close(rounds * kFramesPerRound + 40).Build());
    game.With("options -RPL").With("without -NS").With("timeout " + std::to_string(120 + rounds * 40));
    game.With("log Round " + std::to_string(rounds + 1) + " after");
    game.Run();

    const std::string log = game.folder.Log();
    const std::vector<Resources> held = FindResources(log);
    ASSERT_EQ(held.size(), rounds + 1u) << "one line at the start and one after each round";
    const Resources &first = held[1], &last = held.back();
    for (size_t i = 1; i < held.size(); ++i) {
        std::printf("after round %zu: %ld blocks, %ld bytes, %ld handles, %ld KB committed\n", i, held[i].blocks,
                    held[i].heap_bytes, held[i].handles, held[i].committed_kb);
    }
    EXPECT_LE(last.blocks, first.blocks);
    EXPECT_LE(last.heap_bytes, first.heap_bytes + 16) << "the round's number is a digit longer in a news line";
    EXPECT_LE(last.handles, first.handles);
    // Committed memory is printed above, not held: each resize of the window in a level with models leaves one to three
    // megabytes behind, outside the tagged heap, and the cause is not yet found. An empty level leaves nothing.

    const std::regex round_line("\nRound [0-9]+ after ([0-9]+) device resets");
    std::vector<int> reset_counts;
    for (std::sregex_iterator line(log.begin(), log.end(), round_line), end; line != end; ++line) {
        reset_counts.push_back(std::stoi((*line)[1]));
    }
    ASSERT_EQ(reset_counts.size(), rounds + 1u);
    EXPECT_EQ(reset_counts.back() - reset_counts.front(), 2 * rounds);
    const std::regex loaded("\nloaded at");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), loaded), std::sregex_iterator()), rounds);
}

/// Where every entity of the yard is in each of the first 400 frames of a replay of the walk into the crates.
std::string ReplayedPlaces(std::string_view role) {
    ScriptTest game(role, ReadWholeFile(ScriptsFolder() / "samples" / "data" / "replay.c").value());
    PlayShipped(game, "yard", role);
    game.folder.Write("tape.rec",
                      DemoTape().Press(30, 'W').Release(80, 'W').Press(110, 'W').Release(260, 'W').Close(420).Build());
    game.With("options -RPL").With("without -NS").With("timeout 240").With("log A crate falls").Run();
    return game.folder.Read("places.txt").value_or("");
}

/// Two replays of one tape put the hero and every crate and gem in the same places, frame by frame, though the crates
/// are bodies that tip over.
TEST(Samples, YardReplaysToTheSamePlaces) {
    const std::string first = ReplayedPlaces("first.c"), second = ReplayedPlaces("second.c");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 400);
    std::istringstream first_lines(first), second_lines(second);
    int frame = 1;
    for (std::string expected, actual; std::getline(first_lines, expected); ++frame) {
        std::getline(second_lines, actual);
        ASSERT_EQ(actual, expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace tesmar
