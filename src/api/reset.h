// The few script functions that remember something between calls forget it when the engine starts.
#pragma once

#include "api/drawing.h"
#include "api/motion.h"

namespace tesmar::api {

void System_Reset();

inline void Api_Reset() {
    System_Reset();
    Motion_Reset();
    Drawing_Reset();
}

}  // namespace tesmar::api
