// The one vertex format of models, terrains and level meshes, and its tangent space.
#pragma once

#include <cstdint>
#include <span>

#include "base/vec.h"

struct ID3DXMesh;

namespace tesmar {

/// In the renderer's axes, where y is up.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u, v;
    float u2, v2;  ///< for the lightmap
    Vec3 tangent;
    float handedness;  ///< +1 or -1
};
static_assert(sizeof(MeshVertex) == 56);

/// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE4(2)
inline constexpr uint32_t kMeshVertexFormat = 0x200312;

/// An empty mesh with 16-bit indices, which the caller releases. Null without video, for a count of 0, and after error
/// 1308. A write-only mesh lives in the default pool and must be released when the device is lost.
ID3DXMesh* Mesh_CreateFVF(uint32_t face_count, uint32_t vertex_count, bool write_only);

/// Computes the tangents of an indexed triangle list. A triangle without area in the texture adds nothing.
void Mesh_ComputeTangents(std::span<MeshVertex> vertices, std::span<const uint16_t> indices);

/// The same for a mesh; `vertices` is its vertex buffer if the caller has locked that, else null.
void Mesh_ComputeTangents(ID3DXMesh* mesh, MeshVertex* vertices = nullptr);

/// Computes the tangents of one polygon, whose vertices come in ring order.
void Mesh_ClearTangents(std::span<MeshVertex> ring);

}  // namespace tesmar
