// A large terrain as a chain of chunks, row by row. Neighbours each have their own copy of the border between them.
// Chunks belong to one entity and are moved into world coordinates once, so they are drawn without a transform.
#pragma once

#include <optional>

#include "world/model/mesh_data.h"

namespace tesmar {

/// Scales and moves a chunk's vertices and box to where the entity stands, unless that has been done.
void Terrain_PlaceChunk(ENTITY& entity, ModelRecord& chunk);

/// The box of a placed chunk: that of its first frame's vertices, one unit wider.
Box Terrain_PlacedBox(const ModelRecord& chunk);

/// Sets the neighbours of every chunk of a chain.
void Terrain_LinkChunks(ModelRecord& first);

/// A vertex within one record of a chain; both numbers count from 0.
struct ChunkVertex {
    ModelRecord* chunk;
    int vertex;
};

/// Finds a vertex that is numbered over the whole terrain, or over all the meshes of a level. Nothing if there is none.
std::optional<ChunkVertex> Terrain_VertexToChunk(ModelRecord& first, int vertex);

/// The number of a vertex of one record of the chain that begins at `first`, over the whole terrain or over all the
/// meshes of a level, as Terrain_VertexToChunk takes it; both count from 0. Nothing if the record is not in the chain.
std::optional<int> Terrain_ChunkToVertex(const ModelRecord& first, ChunkVertex vertex);

/// The same place in the neighbour that lies `columns` and `rows` chunks further, each -1, 0 or 1. Nothing if the
/// vertex is not on that border, the terrain ends there, or both are 0.
std::optional<ChunkVertex> Terrain_SharedVertex(ChunkVertex vertex, int columns, int rows);

/// The vertex of the entity's terrain that is nearest to a world position, counted from 1; 0 for other models.
int Terrain_NextVertex(const ENTITY& entity, Vec3 position);

}  // namespace tesmar
