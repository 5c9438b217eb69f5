// The inertia of bodies that take their entity's polygons as their mass distribution.
//
// Integrating a mesh is linear in its triangles, so each model, frame and scale is integrated once while the world is
// open; later bodies of the same kind only scale the integrals to their mass.
#pragma once

#include <optional>

#include "physics/geometry/polyhedron.h"

namespace tesmar {

class ModelContainer;

/// The tensor about the centre of the container's polygon shape for that mass; nothing for a shape without volume.
std::optional<InertiaTensor> MassCache_Inertia(const ModelContainer& container, float mass);

/// Forgets every model: the physics world closes.
void MassCache_Clear();

}  // namespace tesmar
