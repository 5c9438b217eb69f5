#include "net/wire/clock.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

TEST(Extrapolation, CarriesOnFromTheLastTwoSamples) {
    // Samples at 1.0 and 1.25, the clock at 1.375: half an interval past the last, so 10 and 11 go on to 11.5.
    EXPECT_FLOAT_EQ(Net_Extrapolation({1.375, 1.25f, 1.0f}, 1.25f, 1.0f), 0.5f);
}

TEST(Extrapolation, StopsForStaleOrStrangeSamples) {
    EXPECT_EQ(Net_Extrapolation({2.75, 1.25f, 1.0f}, 1.25f, 1.0f), 0) << "1.5 s past the last stamp";
    EXPECT_EQ(Net_Extrapolation({1.375, 1.25f, 1.0f}, 1.0f, 1.25f), 0) << "out of order";
    EXPECT_EQ(Net_Extrapolation({1.375, 1.25f, 1.0f}, 0.5f, 0.25f), 0) << "stamps the client no longer holds";
}

TEST(ClockCorrection, SnapsNudgesOrLeavesTheClock) {
    EXPECT_NEAR(Net_CorrectClock(10.7, 10.0), 10.693, 1e-6);
    EXPECT_DOUBLE_EQ(Net_CorrectClock(11.2, 10.0), 10.0);
    EXPECT_DOUBLE_EQ(Net_CorrectClock(10.3, 10.0), 10.3);
    EXPECT_NEAR(Net_CorrectClock(9.6, 10.0), 9.604, 1e-6);
    EXPECT_DOUBLE_EQ(Net_CorrectClock(9.0, 10.0), 10.0);
}

}  // namespace
}  // namespace tesmar::net
