/*
 * Shrinks angles and bounded `var`s to small integers for the wire and expands them again. Both
 * angle functions share one 16-bit wrap into -180..180, and the two scaled functions must be given
 * the same maximum.
 */
#include "net/wire/quantise.h"

namespace tesmar::net {
namespace {

constexpr double kUnitsPerDegree = 182.04444;        // 65536 / 360: the wrap into -180..180
constexpr double kDegreesPerUnit = 0.0054931640625;  // 360 / 65536
constexpr double kFieldPerTurn = 32767.5;

}  // namespace

int32_t Wire_Angle(var angle) {
    const double degrees = static_cast<double>(angle) / kVarOne;
    const auto wrapped = static_cast<int16_t>(static_cast<uint32_t>(Int_Truncate(degrees * kUnitsPerDegree)));
    // The mask lifts a negative angle by a whole turn: -90 degrees truncates to -8191 and leaves
    // as 24577.
    return Int_Truncate(wrapped * kDegreesPerUnit * kFieldPerTurn / 360) & 0x7FFF;
}

float Wire_AngleDegrees(int32_t field) { return static_cast<float>(field * 360 / kFieldPerTurn); }

float Wire_FoldDegrees(float degrees) {
    const auto wrapped = static_cast<int16_t>(static_cast<uint32_t>(Int_Truncate(degrees * kUnitsPerDegree)));
    return static_cast<float>(wrapped * kDegreesPerUnit);
}

int32_t Wire_ScaledByte(var value, int maximum) {
    if (value < 1) return 0;
    if (static_cast<int64_t>(value) >= static_cast<int64_t>(maximum) * kVarOne) return 255;
    // Alpha 50 of 100 gives 127.75 and leaves as 127, which reads back as about 49.7.
    return Int_Truncate(255.5 / maximum * value / kVarOne) & 255;
}

var Wire_ScaledValue(int32_t byte, int maximum) {
    const float value = static_cast<float>(byte) * static_cast<float>(maximum) / 255.5f;
    return Int_Truncate(static_cast<double>(value) * kVarOne);
}

}  // namespace tesmar::net
