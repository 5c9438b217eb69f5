// The short lists of lights that reach one object, nearest first, and the numbers that lights are made of.
//
// At the end of each frame every light is entered into the lists of the objects that its box reaches; the lists are
// read while the next frame is drawn. An object keeps the seven nearest: an eighth that is nearer pushes the farthest
// out, and one at an equal distance stays behind the lights that came first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/vec.h"

namespace tesmar {

inline constexpr int kObjectLights = 7;
inline constexpr int kViewLightCount = 8;

/// Enters light `number` into a list of device light numbers (0 = empty), sorted by `distance_sq`, which gives the
/// squared distance of any light number from the object. A light that is listed already stays where it is.
template <class DistanceSq>
void LightList_Insert(std::span<int16_t, kObjectLights> list, int16_t number, DistanceSq distance_sq) {
    const float own = distance_sq(number);
    for (int i = 0; i < kObjectLights; ++i) {
        if (list[i] == number) return;
        if (list[i] == 0) {
            list[i] = number;
            return;
        }
        if (own < distance_sq(list[i])) {
            for (int j = kObjectLights - 1; j > i; --j) list[j] = list[j - 1];
            list[i] = number;
            return;
        }
    }
}

/// Enters a light into an object's list during the distribution of frame `frame`. A list left from an earlier frame
/// starts again with this light alone.
template <class DistanceSq>
void LightList_Enter(std::span<int16_t, kObjectLights> list, uint32_t& stamp, uint32_t frame, int16_t number,
                     DistanceSq distance_sq) {
    if (list[0] == 0 || stamp == frame) {
        LightList_Insert(list, number, distance_sq);
    } else {
        list[0] = number;
        for (int i = 1; i < kObjectLights; ++i) list[i] = 0;
    }
    stamp = frame;
}

/// The range up to which the device lets a light of `range` shine: a little beyond, by up to `resolution`.
inline float Light_DeviceRange(float range, float resolution) { return range + std::min(range, resolution); }

/// The unit vector toward pan and tilt in degrees, in engine axes.
Vec3 Light_DirectionOf(float pan, float tilt);

/// What the sun is this frame.
struct SunValues {
    Vec3 position;   ///< Engine axes, from the origin toward the sun, as long as its distance.
    Vec3 direction;  ///< Direct3D axes: the way its light travels, of unit length.
    float red, green, blue;
};

/// The sun from SUN_ANGLE (pan, tilt, distance), SUN_COLOR and SUN_LIGHT, all as floats.
SunValues Sun_Compute(Vec3 angle, Vec3 color, float light);

/// The sun's share of a lit object, 0 to 1, for an ALBEDO in `var` units and a floor brightness; `divisor` is 128 for
/// the device slots and 127 for the light pool.
float Light_SunFactor(var albedo, int brightness, float divisor);

}  // namespace tesmar
