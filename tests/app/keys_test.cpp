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
    Key_OnDown(VK_F3, 0x3D);
    Key_OnChar('a');
    EXPECT_EQ(TakeAll(), (std::vector<int>{0, 0x3D, 'a'}));
    Key_SwitchRing(false);
    EXPECT_EQ(Key_Poll(), 1);
    Key_OnDown(VK_LEFT, 0x4B);
    Key_OnChar('b');
    EXPECT_EQ(TakeAll(), (std::vector<int>{'b'}));
}

TEST(Keys, AFullRingLosesItsOldest) {
    Key_Reset();
    for (char key = 'a'; key <= 'p'; ++key) Key_OnChar(key);
    const std::vector<int> keys = TakeAll();
    EXPECT_EQ(std::string(keys.begin(), keys.end()), "bcdefghijklmnop");
}

TEST(Keys, AutoRepeatIsNoNewPress) {
    Key_Reset();
    Key_OnDown('A', 30);
    Key_Tables().pressed = {};
    Key_OnDown('A', 30);
    EXPECT_FALSE(Key_Tables().pressed[30]);
    Key_OnUp(30);
    Key_OnDown('A', 30);
    EXPECT_TRUE(Key_Tables().pressed[30]);
}

}  // namespace
}  // namespace tesmar
