// What the engine adds to ODE where ODE has no call of its own: the countdown of a body towards falling asleep, which
// a saved game carries so that a loaded body sleeps at the step it would have slept at.
#pragma once

#include <ode/common.h>

namespace tesmar {

/// The idle time and idle steps left before the body falls asleep.
void dBodyGetIdleLeft(dBodyID body, float* time_left, int* steps_left);

/// Sets them. Waking a body starts them afresh, so a body that is woken is set after that.
void dBodySetIdleLeft(dBodyID body, float time_left, int steps_left);

}  // namespace tesmar
