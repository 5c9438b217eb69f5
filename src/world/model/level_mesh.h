// Turns one mesh of a level file into a model record. Needs no device.
#pragma once

#include <span>
#include <string_view>

#include "world/model/mesh_data.h"

namespace tesmar {

/// What a level mesh is made of; all of it is copied.
struct LevelMeshSource {
    std::span<const FrameVertex> vertices;  ///< Only the positions, in engine axes, and the two u, v pairs are read.
    std::span<const MeshTriangle> triangles;
    std::span<const uint32_t> triangle_subsets;
    std::span<const LevelSubset> subsets;
};

/// A new record named after the level's file, with its box and normals computed. The caller has checked the indices,
/// and chains the records through `next_chunk`. Null after an error: a full table or arena, or too large a mesh.
ModelRecord* Model_AddLevelMesh(std::string_view level_name, const LevelMeshSource& source);

}  // namespace tesmar
