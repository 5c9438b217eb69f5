// Key events, the line editor and the debugger, with the test in the place of the input layer.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>

#include "core/files/files.h"
#include "core/keys.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "script/debug/debugger.h"
#include "script/events/input_state.h"
#include "script/hooks.h"
#include "support/windows/wdl_runtime.h"

namespace tesmar {
namespace {

using Texts = std::vector<std::string>;

// Sets just the flag that the next processed frame looks at; no slot runs from here.
void Press(const char* key) { Input_State().pressed.keys[Key_FromName(key)] = true; }

/// One key a frame. Capitals stand for Home, End, Left, Right, Delete and Up.
void Type(WdlRuntime& wdl, std::string_view keys) {
    // A letter's place in this string is also its place in the table below, so both must keep the
    // same order: R is at 3, which gives VK_RIGHT. These six capitals therefore cannot be typed as
    // text.
    constexpr std::string_view kSpecial = "HELRDU";
    constexpr uint32_t kVirtualKeys[] = {VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_DELETE, VK_UP};
    for (char key : keys) {
        const size_t special = kSpecial.find(key);
        special == kSpecial.npos ? Key_OnChar(key) : Key_OnDown(kVirtualKeys[special], 0);
        wdl.Frames();
    }
}

STRING* String(const char* name) { return static_cast<STRING*>(Obj_FindByName(name, ObjectKind::kString)); }

// The any-key handler counts a code only once own is above 0, so the first key would be missing
// from any if its own slot ran second.
TEST(InputEvents, APressRunsItsSlotAndThenAnyKey) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(R"(
        var own; var any;
        function note_own(code) { own += code; }
        function note_any(code) { any += code * (own > 0); }
        on_cuu = note_own; on_joy2_3 = note_own; on_mouse_right = note_own; on_anykey = note_any;)"));
    // The codes add up to 72 + 270 + 281 = 623. Two frames follow, and the sum would be higher if
    // a press ran its slot again in the second.
    for (int code : {72, 270, 281}) *Input_State().pressed.ByCode(code) = true;
    wdl.Frames(2);
    EXPECT_EQ(wdl["own"], 623);
    EXPECT_EQ(wdl["any"], 623);

    // A press made while keys are disabled is dropped, not kept: enabling them again does not run
    // its slot late.
    ev::enable_key = 0;
    Press("cuu");
    wdl.Frames();
    ev::enable_key = kVarOne;
    wdl.Frames();
    EXPECT_EQ(wdl["own"], 623);
}

// The cursor starts behind "ab", not behind the spaces. Enter and Tab accept the text without its
// trailing spaces; Esc and Up bring back the old text with them. The result is the code of the key
// that ended the input.
TEST(LineEditor, EditsAcceptsAndCancels) {
    struct Case {
        const char* keys;
        const char* text;
        int result;
    };
    // In the third case Left, Left and Delete take away the a. End then goes behind the spaces, so
    // Left, Backspace and z leave two spaces between b and z. The fourth case types more than fits
    // and keeps five characters.
    const Case cases[] = {{"c  \r", "abc", 13},      {"HxRy\t", "xayb", 9},         {"LLDEL\bz\r", "b  z", 13},
                          {"cdefgh\r", "abcde", 13}, {"\b\b\bx\x1b", "ab    ", 27}, {"xU", "ab    ", 72}};
    for (const Case& test : cases) {
        WdlRuntime wdl;
        ASSERT_TRUE(wdl.Compile(R"(string line = "ab    "; var key; function main() { inkey(line); key = result; })"));
        // Returns with main waiting in inkey; the statement behind it runs during the frames of
        // Type, after the ending key.
        wdl.Call("main");
        Type(wdl, test.keys);
        EXPECT_STREQ(String("line")->text, test.text) << test.keys;
        EXPECT_EQ(wdl["key"], test.result);
        EXPECT_EQ(wdl["str_len"], strlen(test.text));
        EXPECT_EQ(ev::inkey_active, 0);
    }
}

TEST(LineEditor, RefusesASecondInputAndEndsWhenItsStringIsRemoved) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile("string line; var ended; function main() { inkey(line); ended += 1; }"));
    wdl.Call("main");
    // The second main is refused its input but still gets to its last statement. With the first
    // one, released by the removal of the string, ended becomes 2.
    wdl.Call("main");
    EXPECT_EQ(wdl.TakeBoxes(), Texts{"Inkey already active"});
    Str_Remove(String("line"));
    wdl.Frames();
    EXPECT_EQ(wdl["ended"], 2);
    EXPECT_EQ(ev::inkey_active, 0);
}

/// Answers each paused frame with the next key, and notes what it showed.
class Stepping : public testing::Test {
protected:
    // The lists are static because the hook captures nothing, so they outlive a test and are set
    // anew here. With no answers left the hook presses esc, which lets a script that pauses more
    // often than expected still finish.
    void Answer(std::deque<const char*> answers) {
        keys = std::move(answers);
        shown.clear();
        Script_Hooks().update_input = [] {
            shown.emplace_back(engine.debug_str->text);
            Press(keys.empty() ? "esc" : keys.front());
            if (!keys.empty()) keys.pop_front();
        };
    }

    WdlRuntime wdl;
    static inline std::deque<const char*> keys;
    static inline Texts shown;
};

// The key a does nothing, so the same text shows twice. Space runs n = 2, whose value then stands
// before it, and f10 passes the wait within this one call. The final esc also runs through the
// second breakpoint, or there would be a fifth text.
TEST_F(Stepping, SpaceRunsOneStatementAndEscRunsOn) {
    ASSERT_TRUE(wdl.Compile("var n; function main() { breakpoint; n = 2; wait(1); n = 3; breakpoint; n = 4; }"));
    Answer({"a", "space", "f10"});
    wdl.Call("main");
    EXPECT_EQ(shown, (Texts{"          <= n = 2;", "          <= n = 2;", "    2.000 <= n = 2;\n          <= wait(1);",
                            "    1.000 <= wait(1);\n          <= n = 3;"}));
    EXPECT_EQ(wdl["n"], 4);
    EXPECT_STREQ(engine.debug_str->text, "");
}

// After n = 1 the condition is false; after n = 2 it holds, and the pause shows the statement that
// comes next.
TEST_F(Stepping, AConditionBreaksBehindTheStatementThatMeetsIt) {
    ASSERT_TRUE(wdl.Compile("var n; function main() { breakpoint_on n > 1; n = 1; n = 2; n = 3; }"));
    Answer({});
    wdl.Call("main");
    EXPECT_EQ(shown, Texts{"          <= n = 3;"});
}

TEST_F(Stepping, ABreakpointLandsOnTheFirstStatementFromItsLine) {
    static char script[] = "var n;\nfunction main() {\n n = 1;\n\n n = 2;\n n = 3;\n}";
    Res_AddBuffer("steps.wdl", script, strlen(script));
    ASSERT_TRUE(wdl.Compile("include <steps.wdl>;"));
    for (int line : {3, 4, 6}) EXPECT_EQ(Debug_ToggleBreakpoint("STEPS.WDL", line, true), 1);
    EXPECT_EQ(Debug_ToggleBreakpoint("steps.wdl", 6, false), 1);
    EXPECT_EQ(Debug_ToggleBreakpoint("steps.wdl", 7, true), 0);
    EXPECT_EQ(Debug_ToggleBreakpoint("other.wdl", 3, true), 0);
    wdl.Variable("key_ctrl") = kVarOne;
    Answer({"space", "space"});
    wdl.Call("main");
    EXPECT_EQ(shown, (Texts{"          <= n = 1;", "          <= n = 2;"}));
}

}  // namespace
}  // namespace tesmar
