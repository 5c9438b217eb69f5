// The device's side of a mesh: one D3DX mesh for each level of detail, made on first use and filled from the frames.
//
// Entities that share a model share these meshes, so each remembers the pose that it holds and is filled again only
// for another. Vertices here are in Direct3D axes. Code that only reads geometry needs none of this: see frames.h.
#pragma once

#include <span>

#include "world/model/mesh_data.h"

struct ID3DXMesh;

namespace tesmar {

struct MeshVertex;

/// The mesh of a level of detail, held to the model's highest. Null without a device, a mesh, or triangles.
ID3DXMesh* Mesh_Get(ModelRecord& model, int lod);

/// The mesh of a level of detail as it is now, or null if there is none; unlike Mesh_Get it makes none. Drawing asks it
/// after a script has run, which may have purged, reloaded or replaced the mesh that it was about to draw.
ID3DXMesh* Mesh_Held(const ModelRecord& model, int lod);

struct MeshUpdate {
    ID3DXMesh* mesh = nullptr;  ///< Ready to draw; null as for Mesh_Get.
    bool changed = false;       ///< Whether its vertices were written.
};

/// Brings the mesh of a level of detail to the entity's pose, or for no entity to the first frame, and computes its
/// tangents if they are wanted and missing. `model` is the entity's, or one of its chunks or detail variants.
MeshUpdate Mesh_UpdateVertices(ModelRecord& model, ENTITY* entity, int lod, bool tangents);

/// Mesh_UpdateVertices for level 0 of `model`, or for none of the entity's own model. Returns whether it wrote.
bool Ent_PrepareMesh(ENTITY& entity, ModelRecord* model = nullptr);

/// The buffers of level 0.
struct LockedMesh {
    std::span<MeshVertex> vertices;
    std::span<MeshTriangle> triangles;
    std::span<uint32_t> triangle_skins;
};

/// Locks the vertex buffer of level 0, in the entity's pose if one is given; without a device, a copy in system memory
/// stands in. A mesh that is locked already stays as it is. Empty for a model without a mesh.
LockedMesh Mesh_LockBuffers(ModelRecord& model, ENTITY* entity);

/// Ends the lock, unless a script holds the buffers too.
void Mesh_UnlockBuffers(ModelRecord& model);

/// Takes over what scripts wrote into the buffers of the entity's model and its chunks, unlocks them, and brings the
/// boxes up to date. Cheap when there is nothing to do.
void Mesh_Commit(ENTITY& entity);

/// Part `n` of a model: a chunk, a mesh of a level, or the model itself if it has no parts. Null if that has no mesh.
ModelRecord* Model_Part(ModelRecord& model, int n);

/// The mesh of part `n` of the entity's model at a level of detail, in the entity's pose; the model keeps owning it.
ID3DXMesh* Ent_MeshQuery(ENTITY& entity, int n, int lod);

/// Locks part `n` for a script, until Mesh_Commit. The triangles are those of level `lod`; none above the highest.
LockedMesh Ent_LockForScript(ENTITY& entity, int n, int lod);

/// Puts a script's mesh, and the reference to it, in the place of one of part `n`. At level 0 its geometry replaces the
/// model's frames and bones, and the entity's collision shape follows. False, and no change, for a mesh that is not in
/// the engine's vertex format with 16-bit indices.
bool Ent_SetMesh(ENTITY& entity, ID3DXMesh* mesh, int n, int lod);

}  // namespace tesmar
