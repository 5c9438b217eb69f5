/*
 * Checks how Frame_Timer turns elapsed time into the script's time variables, how it waits for a
 * frame-rate limit, and how profile counters are smoothed. One kAdvance moves the clock by a tenth
 * of a second, which is 1.6 ticks. The clock and the variables are global, so the calls within a
 * test build on each other, and SetUp starts every test afresh.
 */
#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "core/timer.h"

namespace tesmar {
namespace {

/// Runs on a stopped clock, which moves only when it is told to.
class FrameTimer : public testing::Test {
protected:
    void SetUp() override {
        Core_Reset();
        Timer_Command(TimerCommand::kReset);
        Timer_Command(TimerCommand::kStop);
        // Read after the clock has stopped, so that the first frame measures nothing but the
        // advances.
        frame_clock = {.started_at = App_Time()};
    }

    static double StepAfter(int tenths_of_a_second) {
        while (tenths_of_a_second--) Timer_Command(TimerCommand::kAdvance);
        Frame_Timer(Throttle::kOff);
        return Var_ToDouble(ev::time_step);
    }
};

TEST_F(FrameTimer, TheStepIsCappedThenScaledAndNeverZero) {
    // One tenth gives 1.6 ticks, and time_fac is the inverse, 0.625. Two seconds are 32 ticks,
    // capped to 4 and then doubled to 8, while total_ticks takes them whole: 1.6 + 32. Forty
    // minutes are 2400000 ms, and a var ends below 2097152.
    EXPECT_NEAR(StepAfter(1), 1.6, 0.002);
    EXPECT_NEAR(Var_ToDouble(ev::time_fac), 0.625, 0.002);
    ev::time_factor = Var_FromInt(2);
    EXPECT_EQ(StepAfter(20), 8);
    EXPECT_NEAR(Var_ToDouble(ev::total_ticks), 33.6, 0.004);
    EXPECT_EQ(StepAfter(40 * 60 * 10), 8) << "a frame too long for a var of milliseconds";
    ev::time_factor = 0;
    EXPECT_EQ(StepAfter(1), 10.0 / 1024);
}

TEST_F(FrameTimer, SmoothingWaitsForTheSeventeenthFrame) {
    ev::time_smooth = Var_FromFloat(0.75);
    frame_clock.number = 16;
    EXPECT_EQ(StepAfter(20), 4);
    frame_clock.number = 17;
    // Three quarters of the last step and one of the new: 0.75 * 4 + 0.25 * 1.6 = 3.4.
    EXPECT_NEAR(StepAfter(1), 3.4, 0.002);
}

TEST_F(FrameTimer, AReplayedDemoKeepsItsOwnTimes) {
    ev::record_mode = Var_FromInt(2);
    ev::time_step = ev::time_frame = Var_FromInt(3);
    EXPECT_EQ(StepAfter(1), 3);
    EXPECT_EQ(ev::total_ticks, Var_FromInt(3));
    // The real clock still counts in time_total: a tenth of a second is 100 ms.
    EXPECT_NEAR(Var_ToDouble(ev::time_total), 100, 0.01);
}

TEST_F(FrameTimer, AProfileCounterBlendsInAFifthOfTheFrameSum) {
    Profile_Smooth(&ev::time_draw);
    for (int stretch = 0; stretch < 2; ++stretch) {
        // This advance lies outside the measured stretch and must not count. The two inside add up
        // to 200 ms, a fifth of which is 40; a frame without any then leaves four fifths, 32.
        Timer_Command(TimerCommand::kAdvance);
        Profile_Start(&ev::time_draw);
        Timer_Command(TimerCommand::kAdvance);
        Profile_Add(&ev::time_draw);
    }
    Profile_Smooth(&ev::time_draw);
    EXPECT_NEAR(Var_ToDouble(ev::time_draw), 40, 0.01);
    Profile_Smooth(&ev::time_draw);
    EXPECT_NEAR(Var_ToDouble(ev::time_draw), 32, 0.01);
}

// The clock is stopped, so only the work done while waiting (which moves it on) lets the wait end.
TEST_F(FrameTimer, TheThrottleServesTheNetworkWhileItWaits) {
    static int polls;
    polls = 0;
    frame_wait_work = [] {
        ++polls;
        Timer_Command(TimerCommand::kAdvance);
    };
    ev::fps_max = Var_FromInt(10);
    // At 10 frames a second 5 ms are left, and a single poll moves the clock by 100, so the wait
    // ends after one.
    frame_clock.started_at = App_Time() - 0.095;  // Too little is left to sleep in.
    Frame_Timer(Throttle::kOn);
    EXPECT_EQ(polls, 1);
    Frame_Timer(Throttle::kOff);
    ev::fps_max = 0;
    Frame_Timer(Throttle::kOn);
    EXPECT_EQ(polls, 1) << "neither without the throttle nor without a frame-rate limit";
    frame_wait_work = nullptr;
}

}  // namespace
}  // namespace tesmar
