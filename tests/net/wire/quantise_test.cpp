/*
 * Checks the integers that values become on the wire and what those integers read back as. Both
 * directions are tried, because rounding brings a value back slightly off: 100.3 travels as 802
 * and returns as 100.25. Inputs beyond a range show whether the conversion itself or a later
 * writer limits them.
 */
#include "net/wire/quantise.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

TEST(Quantise, Angles) {
    EXPECT_EQ(Wire_Angle(-90 * kVarOne), 24577);
    // The step is 360 / 32767 degrees: 24577 of them make 270.019, while 360 / 32768 would give
    // 270.011 and miss the tolerance.
    EXPECT_NEAR(Wire_AngleDegrees(24577), 270.02, 0.005);
    EXPECT_EQ(Wire_Angle(370 * kVarOne), 909);
    EXPECT_EQ(Wire_Angle(10 * kVarOne), 909);
    EXPECT_EQ(Wire_Angle(0), 0);
    EXPECT_NEAR(Wire_FoldDegrees(10 - 350), 20, 0.01);
    EXPECT_NEAR(Wire_FoldDegrees(-20), -20, 0.01);
}

TEST(Quantise, Coordinates) {
    EXPECT_EQ(Wire_Coordinate(102707), 802);  // 100.3
    EXPECT_EQ(Wire_CoordinateValue(802), 100.25f);
    EXPECT_EQ(Wire_Coordinate(-kVarOne), -8);
    EXPECT_EQ(Wire_Coordinate(kVarMax), 16777215);  // beyond the field, which clamps it
}

TEST(Quantise, ScaledBytes) {
    struct Case {
        var value;
        int maximum, byte;
        var back;
    };
    const Case cases[] = {
        {500 * kVarOne, kLightRangeMax, 63, 504986},    {0, kLightRangeMax, 0, 0},
        {3000 * kVarOne, kLightRangeMax, 255, 2043992}, {100 * kVarOne, kAlphaMax, 255, 102199},
        {128 * kVarOne, kColorMax, 128, 130815},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wire_ScaledByte(c.value, c.maximum), c.byte) << c.value;
        // A full byte reads back a little low: 100 becomes 255, which returns as 102199 / 1024 =
        // 99.8.
        EXPECT_NEAR(Wire_ScaledValue(c.byte, c.maximum), c.back, 1) << c.value;
    }
}

TEST(Quantise, ScaleAndAmbient) {
    EXPECT_EQ(Wire_Scale(204800), 32767);
    EXPECT_EQ(Wire_ScaleValue(32767), 131068);
    EXPECT_EQ(Wire_Scale(-5), 0);
    EXPECT_EQ(Wire_Ambient(-200 * kVarOne), -73);  // the byte writer clamps it to 0
    EXPECT_EQ(Wire_AmbientValue(0), -127 * kVarOne);
    EXPECT_EQ(Wire_Ambient(100 * kVarOne), 227);
    EXPECT_EQ(Wire_AmbientValue(227), 100 * kVarOne);
}

}  // namespace
}  // namespace tesmar::net
