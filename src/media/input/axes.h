// The arithmetic of the input update, apart from any device.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// One step of a key ramp: rises by `step` toward `limit` while `plus` is held, falls toward -`limit` while `minus`
/// is, and is 0 otherwise. A ramp that turns round starts again at 0.
constexpr var Key_Ramp(var step, bool plus, var current, bool minus, var limit) {
    if (plus) return current < 0 ? std::min(step, limit) : std::min(Var_Add(current, step), limit);
    if (minus) return current > 0 ? std::max(-step, -limit) : std::max(Var_Sub(current, step), -limit);
    return 0;
}

/// A joystick axis: its raw position scaled to -255..255 as a `var`, and the same with a dead zone of 32 removed.
struct JoyAxis {
    var raw;
    float force;
};
constexpr JoyAxis Joy_Axis(uint32_t half_range, uint32_t position) {
    constexpr float kDeadZone = 32;
    if (half_range == 0) return {0, 0};
    const float value = static_cast<float>(position) * 255 / static_cast<float>(half_range) - 255;
    const float force = value > kDeadZone ? value - kDeadZone : value < -kDeadZone ? value + kDeadZone : 0;
    return {Int_Truncate(value * kVarOne), force};
}

/// A point of view in hundredths of a degree as a `var` of degrees; -1 when centred (65535).
constexpr var Joy_Hat(uint32_t point_of_view) {
    constexpr uint32_t kCentred = 0xFFFF;
    const uint32_t value = point_of_view & 0xFFFF;
    return value < kCentred ? static_cast<var>(value * kVarOne / 100) : Var_FromInt(-1);
}

}  // namespace tesmar
