// When video frames are drawn: a little early, at their time, or dropped when the stream falls behind its sound.
#include "media/player/frame_timing.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

constexpr int64_t kMillisecond = 10000;
constexpr int64_t kFrame = 40 * kMillisecond;

FrameTiming Decide(FrameQuality& quality, int64_t start, int64_t now, bool has_sound = false) {
    return Frame_Decide(quality, start, start + kFrame, now, has_sound, false, nullptr, nullptr);
}

TEST(FrameTiming, EarlyFramesWaitForTheirTimeLessEightMilliseconds) {
    FrameQuality quality;
    const FrameTiming soon = Decide(quality, 5 * kMillisecond, 0);
    EXPECT_EQ(soon.decision, FrameDecision::kWait);
    EXPECT_EQ(soon.draw_at, 5 * kMillisecond);  // below 8 ms a time stays as it is
    FrameQuality fresh;
    const FrameTiming later = Decide(fresh, 1000 * kMillisecond, 0);
    EXPECT_EQ(later.decision, FrameDecision::kWait);
    EXPECT_EQ(later.draw_at, 992 * kMillisecond);
}

TEST(FrameTiming, LateFramesAreDroppedOnlyBesideSoundAndNotForLong) {
    FrameQuality with_sound;
    EXPECT_EQ(Decide(with_sound, 0, 200 * kMillisecond, true).decision, FrameDecision::kDrop);
    EXPECT_EQ(with_sound.normal_frames, -1);
    // After a quarter of a second without a frame, one is drawn however late.
    EXPECT_EQ(Decide(with_sound, 40 * kMillisecond, 300 * kMillisecond, true).decision, FrameDecision::kDrawNow);

    FrameQuality silent;  // a silent stream that copies quickly shows every frame
    EXPECT_EQ(Decide(silent, 0, 200 * kMillisecond).decision, FrameDecision::kDrawNow);
}

TEST(FrameTiming, RenderTimeAveragesAQuarterOfEachCopy) {
    FrameQuality quality;
    Frame_CountRenderTime(quality, 400);
    Frame_CountRenderTime(quality, 400);
    EXPECT_EQ(quality.render_average, 175);
}

}  // namespace
}  // namespace tesmar
