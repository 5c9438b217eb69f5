// Single vertices, as scripts read and write them. Indices count from 0.
#pragma once

#include <cstddef>
#include <optional>

#include "base/var.h"
#include "world/model/mesh_data.h"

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

/// The number of source vertices; 0 without a mesh.
int Ent_VertexCount(const ENTITY& entity);

/// The number of frames; 1 for a model that has none.
int Ent_FrameCount(const ENTITY& entity);

/// The number of skins, or of a sprite's frames; 1 for other models without a mesh.
int Ent_SkinCount(const ENTITY& entity);

/// A source vertex of the entity's current frame, the index held within range. Null without a mesh.
const FrameVertex* Mesh_Vertex(const ENTITY& entity, const ModelRecord& model, int index);

/// Moves that vertex and its copies; on a terrain only up and down. False without a mesh.
bool Mesh_SetVertexPosition(ENTITY& entity, ModelRecord& model, int index, Vec3 position);

/// Sets the texture coordinates of that vertex, for all frames. False without a mesh.
bool Mesh_SetVertexUv(ModelRecord& model, int index, float u, float v);

/// Describes a vertex of the entity's model, numbered over all its chunks. False if there is no such vertex.
bool Ent_GetVertex(ENTITY& entity, VertexInfo& info, int index);

/// Writes a vertex, and its twins in neighbouring chunks: all of `info.vertex` if that is set, else `info.position`.
/// A chunk in `info` overrides `index`. False if there is no such vertex.
bool Ent_SetVertex(ENTITY& entity, VertexInfo& info, int index);

}  // namespace tesmar
