// The events that sys_message texts become, on a United States layout: "+K" is key K going down, "-K" up, "m" a
// mouse event with its flags in hex.
#include "media/keysim/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesmar {
namespace {

/// VkKeyScanEx of the layout: letters on their keys, capitals and '!' with Shift, ']' and '[' on their keys, and
/// nothing for characters above 127.
int16_t UsKey(uint8_t character) {
    constexpr int16_t kShift = 0x100;
    if (character >= 'a' && character <= 'z') return static_cast<int16_t>(character - 'a' + 'A');
    if (character >= 'A' && character <= 'Z') return static_cast<int16_t>(kShift | character);
    if (character == '!') return kShift | '1';
    if (character == ']') return 221;
    if (character == '[') return 219;
    return -1;
}

uint32_t MapKey(uint32_t code, uint32_t) { return code & 0x7F; }

std::vector<std::string> Events(std::string_view text, KeySystem system = {}) {
    system.key_for_char = UsKey;
    system.map_key = MapKey;
    system.screen_width = 1000;
    system.screen_height = 500;
    KeyScriptMemory memory;
    std::vector<std::string> described;
    for (const InputEvent& event : KeyScript_Translate(text, system, memory)) {
        if (event.mouse) {
            char flags[32];
            std::snprintf(flags, sizeof flags, "m%x", event.flags);
            described.push_back(flags + (event.flags & kMouseAbsolute
                                             ? " " + std::to_string(event.dx) + "," + std::to_string(event.dy)
                                             : std::string()));
        } else {
            described.push_back((event.flags & kKeyUp ? "-" : "+") + std::to_string(event.key));
        }
    }
    return described;
}

using List = std::vector<std::string>;

TEST(KeyScript, ModifiersAreHeldAsLongAsTheKeysWantThem) {
    struct Case {
        const char* text;
        List events;
    };
    const Case cases[] = {
        {"", {}},
        {"[Ctrl-]", {}},
        {"[Ctrl-]c", {"+162", "+67", "-67", "-162"}},
        {"AB", {"+160", "+65", "-65", "+66", "-66", "-160"}},
        {"[Win-]r", {"+91", "+82", "-82", "-91"}},
        {"[Shift-]a", {"+160", "+65", "-65", "-160"}},
        {"[ALTDOWN]", {"+164", "+18"}},
        {"[nothing]a", {"+65", "-65"}},
        {"[Shift-][nothing]a", {"+65", "-65"}},
        {"]a[", {"+65", "-65"}},
        {"[]]", {"+221", "-221"}},
        {"[[]", {"+219", "-219"}},
        {"[  ]a", {"+65", "-65"}},
        {"\xE9", {"+164", "+96", "-96", "+98", "-98", "+99", "-99", "+99", "-99", "-18"}},
        {"[cur][F5]", {"+39", "-39", "+116", "-116"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Events(c.text), c.events) << c.text;
}

TEST(KeyScript, AltGoesUpAfterItsKeyAndAHeldOneAfterACtrlTap) {
    EXPECT_EQ(Events("[Alt-]f"), (List{"+164", "+70", "-70", "-164"}));
    KeySystem alt_held;
    alt_held.modifiers_down = kLeftAlt;  // by the user: released before the first key, so that no menu opens
    EXPECT_EQ(Events("a", alt_held), (List{"+17", "-17", "-164", "+65", "-65"}));
}

TEST(KeyScript, ClicksAtAPositionOrWhereThePointerIs) {
    // 100, 200 from the window's corner at 10, 20, in 1/65536 of a 1000 by 500 screen.
    KeySystem system;
    system.window_x = 10;
    system.window_y = 20;
    const std::string at = " 7209,28836";
    EXPECT_EQ(Events("[Click 100, 200]", system), (List{"m8001" + at, "m8003" + at, "m8005" + at}));
    EXPECT_EQ(Events("[Click 3]"), (List{"m2", "m4", "m2", "m4", "m2", "m4"}));
    EXPECT_EQ(Events("[Click 0]"), List{});
    EXPECT_EQ(Events("[Click -2]"), List{});
    system.buttons_swapped = true;
    EXPECT_EQ(Events("[Click][wheelUp][right]", system), (List{"m8", "m10", "m800", "m8", "m10"}));
}

TEST(KeyScript, LongTextsAreSentWhole) {
    EXPECT_EQ(Events(std::string(300, 'x')).size(), 600u);
    // Each '[' without a ']' after it is dropped; the text is walked once however many there are.
    EXPECT_EQ(Events(std::string(400000, '[') + "a"), (List{"+65", "-65"}));
    EXPECT_EQ(Events("a" + std::string(400000, '[') + "[F5]b"), (List{"+65", "-65", "+66", "-66"}));
}

}  // namespace
}  // namespace tesmar
