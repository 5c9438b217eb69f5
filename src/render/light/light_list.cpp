/*
 * Works out directions, the sun's values and its share of an object's light, from the arguments
 * alone.
 */
#include "render/light/light_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tesmar {

Vec3 Light_DirectionOf(float pan, float tilt) {
    const float p = pan * std::numbers::pi_v<float> / 180, t = tilt * std::numbers::pi_v<float> / 180;
    return {std::cos(p) * std::cos(t), std::sin(p) * std::cos(t), std::sin(t)};
}

SunValues Sun_Compute(Vec3 angle, Vec3 color, float light) {
    // The half degree keeps a sun at pan 0 from lighting walls exactly edge-on.
    const Vec3 toward = Light_DirectionOf(angle.x + 0.5f, angle.y);
    // Colour 255 at light 100 gives a channel of 1.
    const float scale = light / 25500;
    return {toward * angle.z, Vec_SwapYZ(Vec_NormalizeUnit(-toward)), color.x * scale, color.y * scale,
            color.z * scale};
}

float Light_SunFactor(var albedo, int brightness, float divisor) {
    // Albedo 50 cancels the 100: with brightness 64 and divisor 128 the factor is 0.5.
    const int value = 2 * (albedo >> 10) + brightness - 100;
    return std::clamp(value / divisor, 0.0f, 1.0f);
}

}  // namespace tesmar
