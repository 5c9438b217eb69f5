// The time counters of the renderer: TIME_LEVEL, TIME_ENTITIES, TIME_SKY, TIME_EFFECTS and TIME_PORTALS.
#pragma once

#include "base/var.h"
#include "core/timer.h"
#include "render/frame/frame_render.h"

namespace tesmar {

/// Charges the time of its own life to a counter. A view behind a portal charges only TIME_PORTALS, so that the
/// others show what the views themselves cost.
class RenderTimer {
public:
    enum Start { kBegin, kResume };  ///< kBegin shows what the counter gathered, and starts it anew.
    enum Portal { kStandsStill, kAlways };

    RenderTimer(var& counter, Start start, Portal portal = kStandsStill)
        : counter_(portal == kAlways || !Render_InPortal() ? &counter : nullptr) {
        if (!counter_) return;
        start == kBegin ? Profile_Smooth(counter_) : Profile_Start(counter_);
    }
    ~RenderTimer() {
        if (counter_) Profile_Add(counter_);
    }
    RenderTimer(const RenderTimer&) = delete;
    RenderTimer& operator=(const RenderTimer&) = delete;

private:
    var* counter_;
};

}  // namespace tesmar
