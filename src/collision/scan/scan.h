// Scans find what lies within a cone or a sector about a position, without looking at walls.
#pragma once

#include "collision/modes.h"

namespace tesmar {

/// Looks for the kind of thing that `mode` names: entities, paths, path nodes or lights. `sector` is the width and
/// height in degrees, a height of 0 for a cone, and the range. Returns the distance of the nearest as a `var`, or 0,
/// and leaves it in `result`.
var Scan_Entities(const VECTOR& position, const ANGLE& angles, const VECTOR& sector, CollisionMode mode);

}  // namespace tesmar
