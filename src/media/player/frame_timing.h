// When a video frame is drawn: at once, at its time, or not at all. It follows the renderer's quality state, so that
// a stream that falls behind drops frames rather than drifting from its sound, and one that runs early waits.
// Times are in 100 ns units of the stream.
#pragma once

#include <cstdint>

namespace tesmar {

struct FrameQuality {
    int64_t render_average = 0;  ///< of the time a frame takes to copy
    int64_t frame_average = 0;
    int64_t last_duration = 0;
    int64_t earliness = 0;
    int64_t wait_average = 0;
    int normal_frames = 0;  ///< -1 right after a drop
    bool supplier_handles_quality = false;
    int64_t last_draw = 0;
};

enum class FrameDecision { kDrawNow, kWait, kDrop };

struct FrameTiming {
    FrameDecision decision;
    int64_t draw_at;  ///< for kWait
};

/// What the upstream filter makes of a quality message: true when it takes care of the lateness itself.
using QualityNotice = bool (*)(void* context, int64_t late, int64_t now);

/// Decides on a frame of [start, end) at stream time `now`. A frame is drawn 8 ms early, since copying it takes time.
FrameTiming Frame_Decide(FrameQuality& quality, int64_t start, int64_t end, int64_t now, bool has_sound,
                         bool discontinuity, QualityNotice notice, void* context);

/// Takes the time that a copy took into the render-time average.
void Frame_CountRenderTime(FrameQuality& quality, int64_t copy_time);

}  // namespace tesmar
