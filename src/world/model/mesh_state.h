// What the files of this folder share about the device's side of a mesh.
#pragma once

#include <span>

#include "base/var.h"
#include "gfx/mesh/mesh_vertex.h"
#include "world/model/mesh_data.h"

namespace tesmar {

/// Tells apart all that a vertex buffer can hold.
struct PoseKey {
    uint32_t revision;  ///< Of the frames; 0 in a buffer that holds nothing yet.
    uint32_t skinning;  ///< The serial of a pose of bones, or else 0.
    int32_t frame, next_frame;
    var fraction;

    bool operator==(const PoseKey&) const = default;
};

struct DeviceLevel {
    ID3DXMesh* mesh;
    PoseKey key;
    bool has_tangents;
    bool foreign;  ///< A script's mesh at a level above 0: its vertices are not the model's, and are left alone.
};

struct MeshBuffers {
    uint32_t revision;  ///< Grows whenever a frame is changed.
    DeviceLevel levels[kMeshLevels];
    std::span<MeshVertex> system_copy;  ///< Stands in for level 0 while that cannot be locked.
    std::span<MeshVertex> locked;       ///< Level 0 or the system copy, while one of them is locked.
    PoseKey locked_key;
    bool script_has_vertices;
    bool script_has_triangles;
};

/// The vertex with y and z exchanged, written over all of `out` but its tangent.
inline void Vertex_ToDevice(MeshVertex& out, const FrameVertex& vertex) {
    out.position = Vec_SwapYZ(vertex.position);
    out.normal = Vec_SwapYZ(vertex.normal);
    out.u = vertex.u;
    out.v = vertex.v;
    out.u2 = vertex.u2;
    out.v2 = vertex.v2;
}

/// The revision of the model's frames, after taking note of kModelVerticesDirty.
uint32_t Mesh_Revision(ModelRecord& model);

/// Whether the model looks the same for every entity.
inline bool Mesh_IsStatic(const MeshData& mesh) { return mesh.frames.size() == 1 && mesh.bones.empty(); }

/// The pose in which `entity`, which may be null, shows the model.
PoseKey Mesh_PoseKey(ModelRecord& model, ENTITY* entity);

/// Locks the vertices of `part`, which belongs to the entity's model, until Mesh_Commit.
std::span<MeshVertex> Mesh_LockVerticesForScript(ENTITY& entity, ModelRecord& part);

/// Copies a device vertex into the frames: its texture coordinates into all of them, and the rest only if the model is
/// static. Returns whether that changed anything.
bool Mesh_StoreVertex(MeshData& mesh, int index, const MeshVertex& vertex);

/// To be called when a frame has been changed, and the locked buffer, if there is one, in the same way.
void Mesh_NoteEdit(ModelRecord& model);

/// Takes over what a script wrote into the model's buffers, and unlocks them.
void Mesh_TakeBack(ModelRecord& model);

/// Releases the D3DX meshes.
void Mesh_ReleaseDeviceMeshes(ModelRecord& model);

}  // namespace tesmar
