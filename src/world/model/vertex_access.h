// Single vertices, as scripts read and write them. Indices count from 0.
#pragma once

#include <cstddef>
#include <optional>

#include "base/var.h"
#include "world/model/mesh_data.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar {

struct MeshVertex;

/// What ent_getvertex fills and ent_setvertex reads. A trace's contact record begins the same way.
struct VertexInfo {
    MeshVertex* vertex;  ///< In the locked buffer, so in Direct3D axes.
    VECTOR position;
    VECTOR normal;
    var texel_coordinates[4];
    var vertex_number;  ///< Within its chunk, from 1.
    var triangle_number;
    var chunk_number;
    ModelRecord* chunk;
};
static_assert(sizeof(void*) != 4 || (offsetof(VertexInfo, vertex_number) == 44 && sizeof(VertexInfo) == 60));

/// The number of source vertices, over the whole grid of a chunked terrain; 0 without a mesh.
int Ent_VertexCount(const ENTITY& entity);

/// The number of frames; 1 for a model that has none.
int Ent_FrameCount(const ENTITY& entity);

/// The number of skins, or of a sprite's frames; 1 for other models without a mesh.
int Ent_SkinCount(const ENTITY& entity);

/// A source vertex of the entity's model by its index, which counts from 0 over the whole grid of a chunked terrain
/// as ent_getvertex does; held to the first or the last vertex. Nothing without a mesh or without vertices.
std::optional<ChunkVertex> Ent_SourceVertex(const ENTITY& entity, int index);

/// That vertex in the entity's current frame.
const FrameVertex& Mesh_Vertex(const ENTITY& entity, ChunkVertex vertex);

/// Moves that vertex, its copies and its twins in neighbouring chunks; on a terrain only up and down.
void Mesh_SetVertexPosition(ENTITY& entity, ChunkVertex vertex, Vec3 position);

/// Sets the texture coordinates of that vertex, for all frames.
void Mesh_SetVertexUv(ChunkVertex vertex, float u, float v);

/// Describes a vertex of the entity's model, numbered over all its chunks. False if there is no such vertex.
bool Ent_GetVertex(ENTITY& entity, VertexInfo& info, int index);

/// Writes a vertex, and its twins in neighbouring chunks: all of `info.vertex` if that is set, else `info.position`.
/// A chunk in `info` overrides `index`. False if there is no such vertex.
bool Ent_SetVertex(ENTITY& entity, VertexInfo& info, int index);

}  // namespace tesmar
