#include "net/wire/clock.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

TEST(Extrapolation, CarriesOnFromTheLastTwoSamples) {
    // Samples at 1.0 and 1.25, the clock at 1.375: half an interval past the last, so 10 and 11 go on to 11.5.
    EXPECT_FLOAT_EQ(Net_Extrapolation(1.375, 1.25f, 1.0f), 0.5f);
    // Samples four seconds apart are carried on as long as samples a frame apart are, each by its own interval.
    EXPECT_FLOAT_EQ(Net_Extrapolation(7.0, 4.0f, 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(Net_Extrapolation(1.0234375, 1.015625f, 1.0f), 0.5f);
}

TEST(Extrapolation, GoesOnThroughOneLateUpdateAndNoFurther) {
    EXPECT_FLOAT_EQ(Net_Extrapolation(1.75, 1.25f, 1.0f), 2) << "a sample late by an interval";
    EXPECT_FLOAT_EQ(Net_Extrapolation(100.0, 1.25f, 1.0f), 2) << "a history that the server has left";
    // Two samples milliseconds apart may not carry the entity further than those milliseconds twice.
    EXPECT_FLOAT_EQ(Net_Extrapolation(3.0, 1.002f, 1.0f), 2);
    // Where the server may be held up, for as long again as it may be, but by no more than two intervals.
    EXPECT_FLOAT_EQ(Net_Extrapolation(1.75, 1.25f, 1.0f, 0.25), 2);
    EXPECT_FLOAT_EQ(Net_Extrapolation(3.0, 1.25f, 1.0f, 0.25), 3) << "a quarter second, one interval";
    EXPECT_FLOAT_EQ(Net_Extrapolation(3.0, 1.25f, 1.0f, 0.1), 2.4f);
    EXPECT_FLOAT_EQ(Net_Extrapolation(3.0, 1.03125f, 1.0f, 0.25), 4) << "two intervals, less than a quarter second";
    EXPECT_FLOAT_EQ(Net_Extrapolation(10.0, 2.0f, 0.0f, 0.25), 2.125f);
}

TEST(Extrapolation, StopsForSamplesOutOfOrderOrAhead) {
    EXPECT_EQ(Net_Extrapolation(1.375, 1.0f, 1.25f), 0) << "out of order";
    EXPECT_EQ(Net_Extrapolation(1.375, 1.25f, 1.25f), 0) << "one time";
    EXPECT_EQ(Net_Extrapolation(1.0, 1.25f, 1.0f), 0) << "a clock set back behind the last sample";
}

TEST(ServerTime, FollowsTheStampsAheadAndDrawsBackSlowlyFromThoseBehind) {
    EXPECT_DOUBLE_EQ(Net_ReckonServerTime(10.0, 10.25, 9.98), 10.25) << "a stamp ahead is the least the time can be";
    EXPECT_DOUBLE_EQ(Net_ReckonServerTime(10.25, 10.25, 10.23), 10.25);
    EXPECT_DOUBLE_EQ(Net_ReckonServerTime(10.25, 10.0, 10.2), 10.234375) << "a stamp held up a quarter second";
    EXPECT_DOUBLE_EQ(Net_ReckonServerTime(10.25, 9.5, 10.23), 10.23) << "never behind the frame's start";
    EXPECT_DOUBLE_EQ(Net_ReckonServerTime(12.0, 10.0, 11.98), 10.0) << "a server that started again";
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
