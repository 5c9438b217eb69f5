// Motion over time that does not depend on the frame rate: acceleration against friction, and smoothing.
#pragma once

#include "base/var.h"

namespace tesmar {

/// Advances `speed` by `time_step` ticks and returns the distance covered.
var Motion_Accelerate(var& speed, var acceleration, var friction);

/// Blends a variable with its value at the last call, of which `factor` is kept, and returns it.
var Motion_Smooth(var& variable, var factor);

/// Forgets the smoothed variables.
void Motion_Reset();

}  // namespace tesmar
