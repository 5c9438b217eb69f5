// Movement by the BSP engine.
#pragma once

#include "collision/modes.h"

namespace tesmar {

struct ENTITY;

/// Moves the entity's box along the world's axes by `relative`, in its own axes, plus `absolute`, gliding with GLIDE.
/// Returns the distance moved as a `var`, and leaves it in `result`; -1 without an entity, its model or a level.
var Bsp_Move(ENTITY* entity, const VECTOR* relative, const VECTOR* absolute, CollisionMode mode);

}  // namespace tesmar
