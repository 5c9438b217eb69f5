// Frames of a mesh: which of them an entity shows, their boxes and normals, and the vertices as the entity poses them.
#pragma once

#include <span>

#include "base/var.h"
#include "world/model/mesh_data.h"

namespace tesmar {

/// The entity's FRAME counted from 0, held within the model's frames.
int Ent_FrameIndex(const ENTITY& entity);

/// The frame that the entity is blending towards, counted from 0: NEXT_FRAME if set, else the following one. Past the
/// last comes the first.
int Ent_NextFrameIndex(const ENTITY& entity);

/// How far the entity has come from its frame towards the next, from 0 to below 1.
float Ent_FrameFraction(const ENTITY& entity);

/// Frame `index` as scripts count them, from 0, held within the table: the bind pose of a model with bones is passed
/// over. Null for a model without a mesh.
MeshFrame* Model_FrameEntry(const ModelRecord& model, int index);

/// The same for a frame number counted from 1.
MeshFrame* Model_FrameForVar(const ModelRecord& model, var frame);

/// The vertex frame behind frame `index`: the frame itself, or the bind pose of a model with bones.
MeshFrame& Mesh_VertexFrame(const MeshData& mesh, int index);

/// All vertices of `model`, copies included, blended or skinned as the entity shows them, in the model's own
/// coordinates; for no entity, the first frame. Valid until the next call. Empty for a model without a mesh.
std::span<const FrameVertex> Mesh_PosedVertices(const ModelRecord& model, ENTITY* entity);

/// Computes the box of an entry of the frame table from its vertices. A bone frame is left alone.
void Model_FrameBounds(ModelRecord& model, int frame);

/// Computes the normals of an entry of the frame table from the triangles. False for a bone frame, or for none.
bool Model_FixNormals(MeshData& mesh, int frame);

/// Computes the normals of a frame, counted from 0, of the entity's model and its chunks. False without a mesh.
bool Ent_FixNormals(ENTITY& entity, int frame);

/// The unscaled box of the first frame, over all chunks; the record's own box for a sprite or a level.
Box Model_GetFrameBox(const ModelRecord& model);

/// The unscaled box of what the entity shows now, relative to the entity.
Box Ent_GetBounds(const ENTITY& entity);

/// Advances the frame of an entity that animates by itself. `ticks` is the time the engine has run.
void Ent_AutoFrame(ENTITY& entity, double ticks);

}  // namespace tesmar
