// Where the parts of an entity are in the world, as it stands and is posed now. Indices count from 0.
#pragma once

#include <optional>

#include "base/angle.h"

namespace tesmar {

struct ENTITY;

/// A point in the coordinates of the entity's model, scaled, turned and moved into the world.
Vec3 Ent_LocalToWorld(ENTITY& entity, Vec3 point);

/// The inverse of Ent_LocalToWorld. An axis of scale 0 gives 0.
Vec3 Ent_WorldToLocal(ENTITY& entity, Vec3 point);

/// The position of a vertex, the index held within range. Nothing without a mesh.
std::optional<Vec3> Vec_ForVertex(ENTITY& entity, int vertex);

/// The normal of that vertex.
std::optional<Vec3> Vec_ForNormal(ENTITY& entity, int vertex);

/// The position of a bone's joint. Nothing if there is no such bone.
std::optional<Vec3> Vec_ForBone(ENTITY& entity, int bone);

/// The angles of that bone.
std::optional<Euler> Ang_ForBone(ENTITY& entity, int bone);

}  // namespace tesmar
