// The steps that models, terrains and level meshes have in common while they are put together. After an allocation has
// failed the engine is aborting, and the half-built mesh must not be attached to its record.
#pragma once

#include <span>
#include <string_view>

#include "formats/model/imported_model.h"
#include "world/model/mesh_data.h"

namespace tesmar {

/// Whether a mesh of this size is within the 16-bit limits; if not, raises the error.
bool Mesh_CheckSize(const ModelRecord& model, uint64_t vertex_count, uint64_t triangle_count);

/// An empty mesh in the model's memory, with its frame table and triangle lists allocated and the first frame's
/// vertices cleared. `triangle_counts` has one entry for each level of detail.
MeshData* Mesh_Create(const ModelRecord& model, size_t vertex_count, size_t frame_count,
                      std::span<const size_t> triangle_counts);

/// Stores the name of a frame, and finds where its animation starts from the frame before it.
void Mesh_SetFrameName(MeshData& mesh, size_t frame, std::string_view name);

/// Fills `position_triangles` from the triangles of level 0.
void Mesh_FindPositionTriangles(MeshData& mesh);

/// Attaches the finished mesh to the record as `kind`, with the boxes of its frames and, if asked, their normals.
void Mesh_Finish(ModelRecord& model, MeshData& mesh, uint32_t kind, bool compute_normals);

/// Makes the bitmaps and materials of the skins. False after an aborting error.
bool Mesh_LoadSkins(ModelRecord& model, MeshData& mesh, std::span<const ImportedSkin> skins);

/// Once the skins that triangles use are marked: asks for their mip levels, and notes in the record whether they are
/// translucent.
void Mesh_PrepareSkins(ModelRecord& model, const MeshData& mesh);

/// The first skin that has a picture, in whose texels the texture coordinates count; null if there is none.
const BMAP* Mesh_ReferenceSkin(const MeshData& mesh);

}  // namespace tesmar
