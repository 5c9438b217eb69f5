// Script volumes, balances and frequencies as the channels take them.
#include "media/sound/levels.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

TEST(SoundLevels, VolumesBalancesAndFrequencies) {
    const var full = Var_FromInt(100);
    EXPECT_EQ(Sound_VolumeIndexOf(full, full), 63);
    EXPECT_EQ(Sound_VolumeIndexOf(Var_FromInt(50), full), 39);
    EXPECT_EQ(Sound_VolumeIndexOf(0, full), 0);
    EXPECT_EQ(Sound_VolumeIndexOf(full, Var_FromInt(81)), 63);  // 8100 of 8064 plays at full level
    EXPECT_EQ(Sound_VolumeIndexOf(Var_FromInt(-20), full), 0);

    EXPECT_EQ(Sound_BalanceIndexOf(full), 63);  // 64 before the limit
    EXPECT_EQ(Sound_BalanceIndexOf(-full), -63);
    EXPECT_EQ(Sound_BalanceIndexOf(Var_FromInt(50)), 32);
    EXPECT_EQ(Sound_BalanceIndexOf(0), 0);

    EXPECT_EQ(Sound_FrequencyFactorOf(full), 1000u);  // 1000 / 1024 of the file's rate
    EXPECT_EQ(Sound_FrequencyFactorOf(Var_FromInt(200)), 2000u);

    // Media: a balance of -1 percent is silence on that side, -100 is none.
    EXPECT_EQ(Sound_MediaIndexOf(Var_FromInt(1), full), 0);
    EXPECT_EQ(Sound_MediaIndexOf(full, full), 63);
    EXPECT_EQ(Sound_MediaIndexOf(full, Var_FromInt(50)), 31);
}

}  // namespace
}  // namespace tesmar
