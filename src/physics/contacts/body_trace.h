// The check against tunnelling: a body that moved far in one step is traced along its way.
#pragma once

#include <optional>

#include "base/vec.h"

namespace tesmar {

class Body;

/// The distance from `from` to the first solid thing on the way to `to`: the level, or an entity that the body does
/// not pass through. Nothing if the way is free.
std::optional<float> Phys_TraceBody(const Body& body, Vec3 from, Vec3 to);

}  // namespace tesmar
