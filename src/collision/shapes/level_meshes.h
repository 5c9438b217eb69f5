// The level itself as two collision meshes in world coordinates: its solid triangles and its passable ones.
#pragma once

#include "collision/shapes/collision_mesh.h"

namespace tesmar {

struct ModelRecord;

/// Builds both meshes from the level's meshes or faces. False for a record that holds no level.
bool LevelColl_Build(const ModelRecord* level);

/// Forgets the level and frees its meshes.
void LevelColl_Close();

/// Nothing where the level has no such triangles.
std::optional<PlacedMesh> LevelColl_Solid();
std::optional<PlacedMesh> LevelColl_Passable();

/// The box that rigid bodies may not leave: the level's, or a vast one if it has none. Empty without a level.
Box LevelColl_Bounds();

}  // namespace tesmar
