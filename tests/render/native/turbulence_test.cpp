#include "render/level/turbulence.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesmar {
namespace {

TEST(Turbulence, WaveTravelsAcrossTheWidthOnceASecondAtSpeedOne) {
    EXPECT_EQ(Turbulence_Wave(8, 3.25, 1.5f, 1).phase, 7);  // 1.5 x 3.25 x 8 = 39 texels
    EXPECT_EQ(Turbulence_Wave(8, 1.0, 1, 1).phase, 0);
    EXPECT_FLOAT_EQ(Turbulence_Wave(8, 0, 1, 10).amplitude, 4);
    EXPECT_EQ(Turbulence_Wave(8, 2.5, -1, 1).phase, 4) << "a wave that runs backwards stays in the texture";
}

TEST(Turbulence, OffsetsFollowTheSineAndCoverTheTallerSide) {
    std::vector<int> offsets;
    Turbulence_Offsets(8, 16, {2, 4}, offsets);
    const std::vector<int> expected = {7, 5, 2, 0, 0, 3, 7, 7, 5, 2, 0, 0, 3, 7, 7, 5};
    EXPECT_EQ(offsets, expected);
    Turbulence_Offsets(1, 16, {0, 4}, offsets);
    EXPECT_TRUE(offsets.empty());
}

TEST(Turbulence, StirReadsTheSourceTransposedAndWrapped) {
    // A 4 by 2 source whose texel is 10 x row + column; the rows are 12 bytes apart in the output.
    const std::vector<uint16_t> source = {0, 1, 2, 3, 10, 11, 12, 13};
    const std::vector<int> offsets = {0, 1, 2, 3};
    std::vector<uint16_t> out(12, 0xFFFF);
    Turbulence_Stir(source, 4, 2, offsets, reinterpret_cast<uint8_t*>(out.data()), 12);
    // Texel (x, y) comes from column (offset[x] + y) mod 4 of row (offset[y] + x) mod 2.
    const std::vector<uint16_t> expected = {0, 11, 2, 13, 0xFFFF, 0xFFFF, 11, 2, 13, 0, 0xFFFF, 0xFFFF};
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace tesmar
