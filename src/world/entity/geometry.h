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

/// The collision box in world coordinates, one unit wider; for a turned entity, the box about its sphere.
Box Ent_GetWorldBox(const ENTITY& entity);

}  // namespace tesmar
