/*
 * Feeds command lines to Options_Parse and file names to MainFile_Classify, and compares what
 * comes out. The results of a line are spread over the returned Options and the globals
 * engine_texts, engine_state and script_errors. They describe the latest line only, so each group
 * of checks must stand before the next call of Parse.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/main_file.h"
#include "core/diag/script_errors.h"
#include "core/state.h"

namespace tesmar {
namespace {

// The reset keeps the settings of an earlier line out of the checks of this one.
const Options& Parse(std::string_view line) {
    Core_Reset();
    Options_Parse(line);
    return Options_Get();
}

TEST(CommandLine, FindsTheMainFile) {
    // The last free word wins, in upper case, and words that belong to a switch do not count. An
    // open quote runs to the end of the line and swallows -NS. Overlong names are cut, at 123
    // characters bare and at 255 in quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"-NS", ""},
        {"  first.wdl -NS second.c ", "SECOND.C"},
        {R"("my   best game.wdl" -NS)", "MY BEST GAME.WDL"},
        {R"("never closed -NS)", "NEVER CLOSED -NS"},
        {"a.wdl -PL bob -d x -PORT 7", "A.WDL"},
        {std::string(900, 'a'), std::string(123, 'A')},
        {'"' + std::string(900, 'a') + '"', std::string(255, 'A')},
    };
    for (const auto& [line, file] : cases) EXPECT_EQ(Parse(line).main_file, file) << line;
}

TEST(CommandLine, AnArgumentFollowsDirectlyOrAsTheNextWord) {
    EXPECT_EQ(Parse("-PORT 2300").port, 2300);
    EXPECT_EQ(Parse("/port2301").port, 2301);
    // The bare -NX leaves the 8 alone, a letter counts as 1, and a number too large for an int
    // ends at 2047 instead of wrapping.
    EXPECT_EQ(Parse("-NX8 -NX").size_setting, 8);
    EXPECT_EQ(Parse("-NXL").size_setting, 1);
    EXPECT_EQ(Parse("-NX99999999999").size_setting, 2047);

    Parse("-IP example.org -SNarena -PL " + std::string(40, 'p') + " -DIR" + std::string(600, 'd'));
    EXPECT_STREQ(engine_texts.server_name, "example.org");
    EXPECT_STREQ(engine_texts.session_name, "arena");
    EXPECT_EQ(engine_texts.player_name, std::string(31, 'p'));
    EXPECT_EQ(engine_texts.save_dir, std::string(512, 'd'));
}

TEST(CommandLine, WholeWordsWinOverThePrefixE) {
    // A limit of 4 shows that none of the three was read as -E with an argument. -EXAMPLE is no
    // whole word, so it is, and its text gives 0. Likewise -NSX is not -NS, and the sound stays
    // on.
    EXPECT_TRUE(Parse("-EMU -eq -EXE").require_vertex_shaders);
    EXPECT_TRUE(engine_state.errors_to_file);
    EXPECT_EQ(engine_state.options, OPT_WRITE_EXE);
    EXPECT_EQ(script_errors.pause_limit, 4);
    EXPECT_TRUE(Parse("-EXAMPLE -NSX").sound);
    EXPECT_EQ(script_errors.pause_limit, 0);
}

TEST(CommandLine, OnlyAServerWithoutAClientIsDedicated) {
    EXPECT_EQ(Parse("-SV").input_devices, 0u);
    EXPECT_TRUE(engine_state.console_mode && !engine_state.video && !Options_Get().sound);
    EXPECT_EQ(Parse("-SV -CL -NJ").input_devices, kInputMouse);
    EXPECT_TRUE(!engine_state.console_mode && engine_state.video && Options_Get().sound);
}

TEST(CommandLine, CollectsDefines) {
    // A define without a value gets its own name as value. The text after the comma keeps its
    // equals sign, and neither the attached form nor the last -d, which has no word left, adds an
    // entry.
    const std::vector<CommandLineDefine> expected = {{"flag", "flag"}, {"size", "3"}, {"name", "a=b"}};
    EXPECT_EQ(Options_Parse("-d flag -dATTACHED /D size=3 -d name,a=b -d"), expected);
}

TEST(MainFile, TheExtensionDecidesTheMode) {
    // BETA counts as part of the name, so .C and .WRS are appended, while .TXT is refused. Among
    // pictures the +6 or +2 decides: 6.PCX, without the plus, is merely viewed.
    const std::pair<const char*, std::optional<MainFile>> cases[] = {
        {"GAME", {{"GAME.C", "GAME.WRS", MODE_QUILL}}},
        {"GAME.BETA", {{"GAME.BETA.C", "GAME.BETA.WRS", MODE_QUILL}}},
        {"GAME.WRS", {{"GAME.EXE", "GAME.WRS", MODE_QUILL | MODE_PRECOMPILED}}},
        {"game.exe", {{"game.exe", "", MODE_QUILL | MODE_PRECOMPILED}}},
        {"D:\\V1.2\\MAIN.WDL", {{"D:\\V1.2\\MAIN.WDL", "", MODE_WDL}}},
        {"ROOM.WMB", {{"ROOM.WMB", "", MODE_LEVEL}}},
        {"SHIP.X", {{"SHIP.X", "", MODE_LEVEL | MODE_VIEWER}}},
        {"SKY+6.TGA", {{"SKY+6.TGA", "", MODE_LEVEL | MODE_SKYCUBE}}},
        {"SKY+2.BMP", {{"SKY+2.BMP", "", MODE_LEVEL | MODE_TWOPART}}},
        {"6.PCX", {{"6.PCX", "", MODE_LEVEL | MODE_VIEWER}}},
        {"INTRO.AVI", {{"INTRO.AVI", "", MODE_MEDIA}}},
        {"NOTES.TXT", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(MainFile_Classify(name), expected) << name;
}

}  // namespace
}  // namespace tesmar
