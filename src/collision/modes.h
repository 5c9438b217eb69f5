// The mode word of a movement, trace or scan. Scripts pass it as a `var`; inside the engine it is plain bits, and it
// travels as an argument, so that an event which starts a query of its own cannot change it under the running one.
#pragma once

#include <cstdint>

#include "base/var.h"
#include "generated/constants/collision_modes.h"

namespace tesmar {

using CollisionMode = uint32_t;

/// The bits that scripts have no name for.
inline constexpr CollisionMode kIgnoreInvisible = 0x100000;
inline constexpr CollisionMode kOnlyFlag2 = kIgnoreInvisible;  ///< In a scan, the same bit keeps only FLAG2 entities.
inline constexpr CollisionMode kStopAtEvent = 0x800000;  ///< A BSP movement ends at its first event. MOVE sets it.
inline constexpr CollisionMode kKeepSurfaceColour = 0x1000000;  ///< For the engine's own BSP traces.

/// FLAG2, the second of the entity flags that are free for scripts, which IGNORE_FLAG2 and scans read.
inline constexpr uint32_t kEntityFlag2 = 0x2;

/// The bits of a script's mode. IGNORE_FLAG2 is the sign bit of a `var`, so the shift must not extend it.
constexpr CollisionMode Mode_FromVar(var mode) { return static_cast<uint32_t>(mode) >> kVarFractionBits; }

}  // namespace tesmar
