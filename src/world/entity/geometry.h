// The boxes and the sphere that an entity gets from its model.
#pragma once

#include "world/entity/entity.h"

namespace tesmar {

/// Computes `bounds`: for a terrain its scaled box, for anything else a cube that holds the model at any angle. The
/// chunks of a terrain are put in place the first time.
void Ent_UpdateBounds(ENTITY& entity);

/// Computes the collision box, and chooses NARROW or FAT by the model's size unless one of them is set.
void Ent_ComputeHull(ENTITY& entity);

/// Computes `radius` from the collision box, and from `bounds` if those have changed since the last call. Returns the
/// largest extent that it found.
float Ent_ComputeRadius(ENTITY& entity);

/// The hull that collision meets, from the origin in the entity's own axes: the narrow or the fat standard hull for
/// NARROW or FAT alone, else MIN_X..MAX_Z.
Box Ent_GetHullBox(const ENTITY& entity);

/// The corners of that hull, as the `var`s that hold them.
struct HullCorners {
    const VECTOR& min;
    const VECTOR& max;
};
HullCorners Ent_GetHullCorners(const ENTITY& entity);

/// The box in world coordinates that holds both MIN_X..MAX_Z and the hull, one unit wider; for a turned entity, a box
/// about them that holds them at any angle.
Box Ent_GetWorldBox(const ENTITY& entity);

}  // namespace tesmar
