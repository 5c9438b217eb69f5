// How entity fields shrink on the wire. Each pair is exact for what the sender can hold: coordinates in eighths, angles
// in 32768ths of a turn, and light, colour, alpha and volume in 255ths of their range. Conversions truncate, as peers
// of other builds do, so -90 degrees goes out as 24577 and comes back as 270.02.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar::net {

/// A coordinate `var` in units of 1/8, for the 24-bit field.
constexpr int32_t Wire_Coordinate(var coordinate) {
    return static_cast<int32_t>((static_cast<int64_t>(coordinate) * 8) >> kVarFractionBits);
}
constexpr float Wire_CoordinateValue(int32_t field) { return static_cast<float>(field) * 0.125f; }

/// An angle `var` as 0..32767 for 0..360 degrees.
int32_t Wire_Angle(var angle);
/// The degrees of an angle field, 0 to 360.
float Wire_AngleDegrees(int32_t field);
/// A difference of degrees folded into -180..180 through the angle field's 16-bit wrap.
float Wire_FoldDegrees(float degrees);

/// The maxima of scaled bytes.
inline constexpr int kLightRangeMax = 2000, kColorMax = 255, kAlphaMax = 100, kVolumeMax = 2000;

/// A `var` from 0 to `maximum` as a byte.
int32_t Wire_ScaledByte(var value, int maximum);
/// The `var` that a scaled byte stands for.
var Wire_ScaledValue(int32_t byte, int maximum);

/// A scale `var` as the 16-bit field, in quarters of a raw unit.
constexpr int32_t Wire_Scale(var scale) { return (scale < 0 ? 0 : scale > 0x1FFFC ? 0x1FFFC : scale) >> 2; }
constexpr var Wire_ScaleValue(int32_t field) { return field * 4; }

/// AMBIENT's whole part, from -127 to 128, as a byte.
constexpr int32_t Wire_Ambient(var ambient) { return (ambient >> kVarFractionBits) + 127; }
constexpr var Wire_AmbientValue(int32_t byte) { return (byte - 127) * kVarOne; }

}  // namespace tesmar::net
