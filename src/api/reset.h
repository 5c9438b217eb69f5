// The few script functions that remember something between calls forget it when the engine starts.
#pragma once

namespace tesmar::api {

void System_Reset();

inline void Api_Reset() { System_Reset(); }

}  // namespace tesmar::api
