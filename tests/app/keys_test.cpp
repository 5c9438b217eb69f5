/*
 * Feeds key and character events into the key module and reads them back from its ring and its
 * table of pressed keys. That state is global, so every test begins with Key_Reset.
 */
#include "core/keys.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tesmar {
namespace {

std::vector<int> TakeAll() {
    std::vector<int> keys;
    while (Key_Pending()) keys.push_back(Key_Get());
    return keys;
}

TEST(Keys, AKeyWithoutACharacterReadsAsZeroAndItsCodeWhileTheRingIsOn) {
    Key_Reset();
    // F3 types no character, so its press itself puts a 0 and the scan code into the ring. With
    // the ring off, the left arrow adds nothing, but characters still arrive.
    Key_OnDown(VK_F3, 0x3D);
    Key_OnChar('a');
    EXPECT_EQ(TakeAll(), (std::vector<int>{0, 0x3D, 'a'}));
    Key_SwitchRing(false);
    EXPECT_EQ(Key_Poll(), 1);
    Key_OnDown(VK_LEFT, 0x4B);
    Key_OnChar('b');
    EXPECT_EQ(TakeAll(), (std::vector<int>{'b'}));
}

// A burst of a few hundred keys, as sys_message types them, fits; beyond the ring's 1023 the oldest go.
TEST(Keys, AFullRingLosesItsOldest) {
    constexpr int kTyped = 1100, kKept = 1023;
    const auto letter = [](int i) { return 'a' + i % 26; };
    Key_Reset();
    for (int i = 0; i < kTyped; ++i) Key_OnChar(static_cast<char>(letter(i)));
    const std::vector<int> keys = TakeAll();
    // An assertion, since the loop below indexes the keys. The first 77 are lost, so keys[0] is
    // letter(77), a 'z'.
    ASSERT_EQ(keys.size(), size_t{kKept});
    for (int i = 0; i < kKept; ++i) EXPECT_EQ(keys[i], letter(kTyped - kKept + i)) << i;
}

TEST(Keys, AutoRepeatIsNoNewPress) {
    Key_Reset();
    Key_OnDown('A', 30);
    // Clearing the table by hand shows whether the second press, with no release between, sets the
    // entry again.
    Key_Tables().pressed = {};
    Key_OnDown('A', 30);
    EXPECT_FALSE(Key_Tables().pressed[30]);
    Key_OnUp(30);
    Key_OnDown('A', 30);
    EXPECT_TRUE(Key_Tables().pressed[30]);
}

}  // namespace
}  // namespace tesmar
