// The frame's clock: the limit on the frame rate, and the time variables that scripts read.
#pragma once

namespace tesmar {

enum class Throttle { kOff, kOn };

/// Ends one frame's time and begins the next: with the throttle on, not before fps_max allows.
void Frame_Timer(Throttle throttle);

}  // namespace tesmar
