// The shape engine's trace and rotation test.
#pragma once

#include "collision/query/query.h"

namespace tesmar {

/// Traces for `me`, past `you`. Returns the distance to the first hit as a `var`, or 0 for none, and leaves it in
/// `result`.
var Trace_Run(const VECTOR& from, const VECTOR& to, CollisionMode mode);

/// Whether the entity, whose angles already are the new ones, may keep them. With GLIDE in the mode it may be pushed
/// out of what it now cuts. A refusal puts back the old angles and the old position. False, with nothing touched, once
/// an event of the test has removed the entity or ended its level.
bool Rotate_Entity(ENTITY& entity, const Euler& old_angles, CollisionMode mode);

}  // namespace tesmar
