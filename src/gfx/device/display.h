// The display's gamma ramp and the main window's transparency. Both are left alone until a script changes them.
#pragma once

#include <array>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

using GammaRamp = std::array<uint16_t, 256>;

/// The ramp of one colour channel: a curve above 100 percent, and a straight line up to it.
GammaRamp Gamma_BuildRamp(var percent);

/// Loads the ramp into the display if `percent` has changed.
void Gamma_Apply(var percent);

/// Makes the main window that opaque and, while `video_overlay` is set, its black pixels invisible.
void Window_SetAlpha(var percent);

/// Gives the desktop its own ramp back, and forgets what was applied.
void Display_Restore();

}  // namespace tesmar
