// The arithmetic of the input update: key ramps, joystick axes and hats.
#include "media/input/axes.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

TEST(KeyRamp, RisesAStepAFrameUpToTheLimitAndTurnsFromZero) {
    var force = 0;
    const var expected[] = {204, 408, 612, 816, 1020, 1024, 1024};
    for (const var step : expected) EXPECT_EQ(force = Key_Ramp(204, true, force, false, kVarOne), step);
    EXPECT_EQ(Key_Ramp(204, false, force, true, kVarOne), -204);  // the other way starts again at 0
    EXPECT_EQ(Key_Ramp(204, false, force, false, kVarOne), 0);
    EXPECT_EQ(Key_Ramp(204, true, force, true, kVarOne), 1024);  // plus wins
}

TEST(Joystick, AxesScaleTo255WithADeadZone) {
    struct Case {
        uint32_t half_range, position;
        double raw, force;
    };
    const Case cases[] = {
        {32768, 32768, 0, 0},           {32768, 36045, 25.5, 0},  // ten percent off centre lies in the dead zone
        {32768, 65535, 254.99, 222.99}, {32768, 0, -255, -223},
        {32768, 16384, -127.5, -95.5},  {0, 1000, 0, 0},  // an axis without range reads 0
    };
    for (const Case& c : cases) {
        const JoyAxis axis = Joy_Axis(c.half_range, c.position);
        EXPECT_NEAR(Var_ToDouble(axis.raw), c.raw, 0.02) << c.position;
        EXPECT_NEAR(axis.force, c.force, 0.02) << c.position;
    }
}

TEST(Joystick, HatsInDegrees) {
    EXPECT_EQ(Joy_Hat(9000), Var_FromInt(90));
    EXPECT_EQ(Joy_Hat(0), 0);
    EXPECT_EQ(Joy_Hat(27000), Var_FromInt(270));
    EXPECT_EQ(Joy_Hat(0xFFFF), Var_FromInt(-1));
    EXPECT_EQ(Joy_Hat(0xFFFFFFFF), Var_FromInt(-1));
}

}  // namespace
}  // namespace tesmar
