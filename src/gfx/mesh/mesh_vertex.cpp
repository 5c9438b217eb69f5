// A tangent points along growing u, and the handedness says on which side of it v grows.
#include "gfx/mesh/mesh_vertex.h"

#include <d3dx9.h>

#include <cmath>
#include <vector>

#include "core/diag/errors.h"
#include "gfx/device/device.h"

namespace tesmar {
namespace {

/// The way from one vertex to another, in space and in the texture.
struct Edge {
    Edge(const MeshVertex& from, const MeshVertex& to)
        : direction(to.position - from.position), du(to.u - from.u), dv(to.v - from.v) {}

    Vec3 direction;
    float du, dv;
};

// Removes the part of the vector that lies along the normal, which works only for a normal of unit
// length.
Vec3 InPlane(Vec3 vector, Vec3 normal) { return vector - normal * Vec_Dot(normal, vector); }

void SetTangent(MeshVertex& vertex, Vec3 tangent, Vec3 bitangent) {
    vertex.tangent = Vec_NormalizeUnit(InPlane(tangent, vertex.normal));
    // A dot product of 0 counts as +1, so the handedness is never 0, even for a vertex whose
    // bitangent is zero.
    vertex.handedness = Vec_Dot(bitangent, Vec_Cross(vertex.tangent, vertex.normal)) < 0 ? -1.0f : 1.0f;
}

// For example, if `previous` differs by du 0, dv 1 and `next` by du 1, dv 0, the determinant is 0
// * 0 - 1 * 1 = -1. The sign turns the raw tangent, minus the second direction, into plus that
// direction, along which u does grow.
void Vertex_ComputeTangent(MeshVertex& vertex, const MeshVertex& previous, const MeshVertex& next) {
    const Edge first(vertex, previous);
    const Edge second(vertex, next);
    // Only directions matter, so the determinant's sign stands in for a division by it.
    const float sign = first.du * second.dv >= second.du * first.dv ? 1.0f : -1.0f;
    SetTangent(vertex, (first.direction * second.dv - second.direction * first.dv) * sign,
               (second.direction * first.du - first.direction * second.du) * sign);
}

}  // namespace

ID3DXMesh* Mesh_CreateFVF(uint32_t face_count, uint32_t vertex_count, bool write_only) {
    if (face_count == 0 || vertex_count == 0 || !D3D_EnsureVideo()) return nullptr;
    ID3DXMesh* mesh = nullptr;
    const DWORD options = write_only ? D3DXMESH_WRITEONLY : D3DXMESH_MANAGED;
    if (FAILED(D3DXCreateMeshFVF(face_count, vertex_count, options, kMeshVertexFormat, D3D_GetDevice(), &mesh))) {
        Err_Raise(kErrBadMeshSize, "");
        return nullptr;
    }
    return mesh;
}

void Mesh_ComputeTangents(std::span<MeshVertex> vertices, std::span<const uint16_t> indices) {
    struct Sums {
        Vec3 tangent, bitangent;
    };
    std::vector<Sums> sums(vertices.size());
    // One or two indices left over at the end are ignored.
    for (; indices.size() >= 3; indices = indices.subspan(3)) {
        const auto corners = indices.first<3>();
        // One corner past the vertices drops the whole triangle, before any of them is read.
        if (std::ranges::max(corners) >= vertices.size()) continue;
        const Edge first(vertices[corners[0]], vertices[corners[1]]);
        const Edge second(vertices[corners[0]], vertices[corners[2]]);
        const float scale = 1 / (first.du * second.dv - second.du * first.dv);
        // A determinant of 0 makes the scale infinite. Added to the sums, it would spoil the
        // tangents of all triangles that share these corners.
        if (!std::isfinite(scale)) continue;

        for (const uint16_t corner : corners) {
            sums[corner].tangent += (first.direction * second.dv - second.direction * first.dv) * scale;
            sums[corner].bitangent += (second.direction * first.du - first.direction * second.du) * scale;
        }
    }
    // Normalizing waits until every triangle has been added, so a shared vertex gets the blend of
    // its triangles.
    for (size_t i = 0; i < vertices.size(); ++i) SetTangent(vertices[i], sums[i].tangent, sums[i].bitangent);
}

void Mesh_ComputeTangents(ID3DXMesh* mesh, MeshVertex* vertices) {
    const bool lock_vertices = vertices == nullptr;
    // No read-only flag here, since positions are read and tangents written through the same lock.
    // If a lock fails, the tangents stay as they were.
    if (lock_vertices && FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)))) return;
    uint16_t* indices = nullptr;
    if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&indices)))) {
        Mesh_ComputeTangents(std::span(vertices, mesh->GetNumVertices()), std::span(indices, 3 * mesh->GetNumFaces()));
        mesh->UnlockIndexBuffer();
    }
    // A buffer that the caller locked stays locked.
    if (lock_vertices) mesh->UnlockVertexBuffer();
}

void Mesh_ClearTangents(std::span<MeshVertex> ring) {
    const size_t count = ring.size();
    // The neighbours wrap around: with 4 vertices, vertex 0 has 3 and 1 beside it. Adding `count`
    // before subtracting 1 keeps the unsigned index from wrapping below zero.
    for (size_t i = 0; i < count; ++i)
        Vertex_ComputeTangent(ring[i], ring[(i + count - 1) % count], ring[(i + 1) % count]);
}

}  // namespace tesmar
