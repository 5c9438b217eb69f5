// One demo tape of Gem Yard played twice: the crates are physics bodies that tip over, yet every entity is in the same
// place in both runs, frame by frame. The yard plays on a desktop of its own, so that it keeps the focus and its keys.
//@ desktop
#include <gtest/gtest.h>

#include <sstream>

#include "sample_play.h"

namespace tesmar {
namespace {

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
