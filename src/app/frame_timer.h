// The frame's clock: the limit on the frame rate, and the time variables that scripts read.
#pragma once

namespace tesmar {

enum class Throttle { kOff, kOn };

/// What the throttle does again and again while it waits for the frame to be due: serving the network, so that no
/// packet waits for the next frame. Null does nothing.
inline void (*frame_wait_work)() = nullptr;

/// Ends one frame's time and begins the next: with the throttle on, not before fps_max allows.
void Frame_Timer(Throttle throttle);

}  // namespace tesmar
