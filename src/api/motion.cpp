// Acceleration integrates v' = a - f v in closed form, so two short frames cover what one long frame does.
#include "api/motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/objects/engine_vars.h"

namespace tesmar {
namespace {

// Moves a speed forward by one frame, and smooths variables with a table that is keyed by their
// address and lasts until Motion_Reset.
constexpr size_t kMaxSmoothed = 64;

struct Smoothed {
    const var* variable;
    var value;
};
std::vector<Smoothed> smoothed;

}  // namespace

var Motion_Accelerate(var& speed, var acceleration, var friction) {
    const double t = Var_ToDouble(ev::time_step);
    const double v = Var_ToDouble(speed), a = Var_ToDouble(acceleration), f = Var_ToDouble(friction);
    // Without friction, a / f would divide by zero, so plain acceleration is used: v 2, a 1, t 2
    // gives speed 4 and distance 6.
    if (friction <= 0) {
        speed = Var_FromFloat(v + a * t);
        return Var_FromFloat(v * t + a * t * t / 2);
    }
    const double top_speed = a / f;
    const double decay = std::exp(-f * t);
    speed = Var_FromFloat(top_speed + (v - top_speed) * decay);
    return Var_FromFloat((1 - decay) / f * (v - top_speed) + top_speed * t);
}

var Motion_Smooth(var& variable, var factor) {
    // The first call only records the value. Once 64 variables are known, further ones come back
    // unsmoothed.
    const auto known = std::ranges::find(smoothed, &variable, &Smoothed::variable);
    if (known != smoothed.end()) {
        variable = known->value = Var_Lerp(variable, known->value, factor);
    } else if (smoothed.size() < kMaxSmoothed) {
        smoothed.push_back({&variable, variable});
    }
    return variable;
}

void Motion_Reset() { smoothed = {}; }

}  // namespace tesmar
