// Averages move a quarter of the way to each new value; earliness decays by an eighth a frame while frames stay early.
#include "media/player/frame_timing.h"

#include <algorithm>

namespace tesmar {
namespace {

// Chooses for each frame between drawing, waiting and dropping, from running values in a
// FrameQuality that the caller keeps from frame to frame. Frame_Decide builds on what the previous
// call left, so calls must come in stream order and must not overlap. A drop sets normal_frames to
// -1, which pushes the next frame towards an immediate draw. Frame_CountRenderTime adds the cost
// of a finished copy, which the next decision weighs.
constexpr int64_t kDrawEarly = 80000;            // 8 ms
constexpr int64_t kLatest = 500000000;           // 50 s either way
constexpr int64_t kLongestSinceDraw = 10000000;  // 1 s
constexpr int64_t kLongWait = 80000;             // 8 ms
constexpr int64_t kDrawAtLeastEvery = 2500000;   // 0.25 s
constexpr int64_t kTooEarlyToHurry = -9000000;   // 0.9 s

}  // namespace

FrameTiming Frame_Decide(FrameQuality& quality, int64_t start, int64_t end, int64_t now, bool has_sound,
                         bool discontinuity, QualityNotice notice, void* context) {
    if (start >= kDrawEarly) {
        start -= kDrawEarly;
        end -= kDrawEarly;
    }
    const int64_t late = std::clamp(now - start, -kLatest, kLatest);
    quality.supplier_handles_quality = notice && notice(context, late, now);
    const int64_t duration = end - start;
    if (std::abs(duration - quality.last_duration) > quality.last_duration / 32) {
        quality.frame_average = quality.last_duration = duration;
    }
    const bool just_dropped = (quality.supplier_handles_quality && discontinuity) || quality.normal_frames == -1;
    if (late > 0) {
        quality.earliness = 0;
    } else if (late < quality.earliness && !just_dropped) {
        // With -80000 remembered and a frame 100000 early, this leaves -70000.
        quality.earliness -= quality.earliness / 8;
    } else {
        quality.earliness = late;
    }
    const int64_t new_wait_average = (3 * quality.wait_average + (late < 0 ? -late : 0)) / 4;
    const int64_t since_draw = std::min(now - quality.last_draw, kLongestSinceDraw);

    if (has_sound || 4 * quality.render_average > quality.frame_average) {
        // At 400000 a frame, which is 40 ms, a frame passes up to 160 ms late if the supplier
        // reacts, and otherwise below 20 ms.
        const bool in_time = quality.supplier_handles_quality ? late <= 4 * duration : 2 * late < duration;
        // The limit on the gap keeps a stream that stays late from freezing: after 0.25 s without
        // a draw, a late frame is drawn anyway.
        if (!in_time && quality.wait_average <= kLongWait && since_draw <= kDrawAtLeastEvery) {
            quality.wait_average = new_wait_average;
            quality.normal_frames = -1;
            return {FrameDecision::kDrop, start};
        }
    }
    const bool at_once = just_dropped || (quality.frame_average > duration + duration / 16 && late > -10 * duration);
    if (late >= kTooEarlyToHurry && at_once) {
        quality.wait_average = 3 * quality.wait_average / 4;
        quality.frame_average = (since_draw + 3 * quality.frame_average) / 4;
        quality.normal_frames = 0;
        quality.last_draw = now;
        quality.earliness = std::min(quality.earliness, late);
        return {FrameDecision::kDrawNow, start};
    }
    ++quality.normal_frames;
    quality.frame_average = duration;
    // The remembered earliness is zero or negative, so the frame moves forward by one duration at
    // most.
    start += std::max(quality.earliness, -duration);
    quality.wait_average = new_wait_average;
    if (late < 0) {
        quality.last_draw = start;
        return {FrameDecision::kWait, start};
    }
    quality.last_draw = now;
    return {FrameDecision::kDrawNow, start};
}

void Frame_CountRenderTime(FrameQuality& quality, int64_t copy_time) {
    quality.render_average = (3 * quality.render_average + copy_time) / 4;
}

}  // namespace tesmar
