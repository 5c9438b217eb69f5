// The shape engine's movement: an entity's hull is swept in up to four steps, each of which may glide along what the
// one before it ran into.
#pragma once

#include "collision/query/query.h"

namespace tesmar {

/// Moves the entity by `relative`, in its own axes, plus `absolute`, both in quants. Returns the distance moved as a
/// `var`; -1 for a null entity or without a level, 0 when the level check refuses.
var Move_Entity(ENTITY* entity, const VECTOR* relative, const VECTOR* absolute, CollisionMode mode);

struct MoveStep {
    std::optional<CollContact> hit;
    float moved;  ///< The free way, 3/1024 short of the contact; below 0 for a step that started in it.
    Vec3 target;  ///< Where the step was bound.
};

/// One swept step from `position` along the unit `direction`: the entity goes as far as it may, on the `var` grid.
/// With `first`, the result variables are written even when nothing is hit.
MoveStep Move_Step(CollQuery& query, Vec3 position, float length, Vec3 direction, bool first);

/// The next step's direction and length, after a step from `position` that met a surface of this normal.
void Move_Glide(Vec3 position, Vec3 normal, Vec3 target, float min_z, float moved, Vec3& direction, float& length);

/// Writes a position to the entity's X, Y and Z, truncated to the `var` grid.
void Move_Place(ENTITY& entity, Vec3 position);

}  // namespace tesmar
