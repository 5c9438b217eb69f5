// Copies triangles out of models and levels. Theirs run clockwise seen from the front, so each is turned round.
#include "collision/shapes/shape_geometry.h"

#include <map>

#include "collision/geometry/surface_hit.h"
#include "world/level/level_record.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

/// Twice the area of the thinnest triangle of a face that is kept.
constexpr float kLeastFaceCross = 0.01f;

}  // namespace

// Corner numbers in a mesh count from its own first vertex, so `base` shifts them past the
// vertices of the parts added before. With 100 vertices held, a triangle (0, 1, 2) becomes (102,
// 101, 100).
void ModelTriangles::AddPart(const MeshData& mesh, uint32_t part, std::span<const FrameVertex> pose) {
    const uint32_t base = vertices.size();
    for (const FrameVertex& vertex : pose) vertices.push_back(vertex.position);
    uint32_t index = 0;
    for (const MeshTriangle& t : Mesh_Triangles(mesh))
        solid.Add({base + t[2], base + t[1], base + t[0]}, {part, index++});
}

// `vertices` must hold the level's vertices already, since the corners index into it. A face of
// five corners gives the triangles (2, 1, 0), (3, 2, 0) and (4, 3, 0), all with the same source.
void ModelTriangles::AddFace(const LevelRecord& level, uint32_t face) {
    const std::span<const uint32_t> corners = level.faces[face].corners;
    TriangleList& list = level.faces[face].surface->flags & SurfaceFlag::kPassable ? passable : solid;
    for (size_t i = 2; i < corners.size(); ++i) {
        const Vec3 a = vertices[corners[i]], b = vertices[corners[i - 1]], c = vertices[corners[0]];
        const Vec3 cross = Vec_Cross(b - a, c - a);
        // The length is tested first, so a cross product of zero is not normalised.
        if (Vec_Length(cross) >= kLeastFaceCross && Vec3_IsValidNormal(Vec_NormalizeUnit(cross))) {
            list.Add({corners[i], corners[i - 1], corners[0]}, {0, face});
        }
    }
}

std::unique_ptr<CollisionMesh> Mesh_Scaled(std::vector<Vec3> vertices, TriangleList triangles, Vec3 scale,
                                           Vec3 offset) {
    if (triangles.indices.empty()) vertices = {};
    // The offset is in scaled units: x = 10 at scale 2 with offset 5 ends at 15.
    for (Vec3& vertex : vertices) vertex = Vec_MulComponents(vertex, scale) - offset;
    // A scale that mirrors the model would turn its triangles inside out.
    if (scale.x * scale.y * scale.z < 0) {
        // Mirroring on two axes is a half turn and has a positive product, so it needs no swap.
        for (TriangleIndices& triangle : triangles.indices) std::swap(triangle[0], triangle[2]);
    }
    return std::make_unique<CollisionMesh>(std::move(vertices), triangles);
}

ShapeGeometry::ShapeGeometry(ModelTriangles triangles) : ModelTriangles(std::move(triangles)) {
    for (Vec3 vertex : vertices) {
        // One test catches NaN and infinity in each component. Such a vertex stays in `vertices`
        // and is left out of the bounds only.
        if (!std::isfinite(Vec_Dot(vertex, vertex))) continue;
        if (!bounds_) bounds_ = Box{vertex, vertex};
        Box_AddPoint(*bounds_, vertex);
    }
}

// The contents decide, not the key: scripts edit models in place, and a freed model's address is used again.
std::shared_ptr<const ShapeGeometry> ShapeGeometry::Share(const void* model, int frame, ModelTriangles triangles) {
    constexpr size_t kSlack = 64;
    static std::map<std::pair<const void*, int>, std::weak_ptr<const ShapeGeometry>> latest;
    static size_t sweep_at = kSlack;
    if (latest.size() >= sweep_at) {
        std::erase_if(latest, [](const auto& entry) { return entry.second.expired(); });
        // The threshold grows with the entries still in use, so that sweeps stay rare: after one
        // that leaves 40, the next comes at 144.
        sweep_at = 2 * latest.size() + kSlack;
    }

    // A new key gets an empty pointer, which locks to null just as an expired one does.
    std::weak_ptr<const ShapeGeometry>& entry = latest[{model, frame}];
    std::shared_ptr<const ShapeGeometry> geometry = entry.lock();
    // The entry follows the newest contents. Shapes made from earlier ones keep their own geometry
    // alive.
    if (!geometry || triangles != *geometry) entry = geometry = std::make_shared<ShapeGeometry>(std::move(triangles));
    return geometry;
}

std::shared_ptr<const ScaledMeshes> ShapeGeometry::AtScale(Vec3 scale, Vec3 offset) const {
    // This must come before the search, which dereferences each locked pointer without testing it
    // for null.
    std::erase_if(scaled_, [](const auto& meshes) { return meshes.expired(); });
    for (const auto& entry : scaled_) {
        if (auto meshes = entry.lock(); meshes->scale == scale && meshes->offset == offset) return meshes;
    }
    auto meshes = std::make_shared<const ScaledMeshes>(scale, offset, Mesh_Scaled(vertices, solid, scale, offset),
                                                       Mesh_Scaled(vertices, passable, scale, offset));
    // Only a weak pointer is kept. Once the last holder lets go of the meshes, the next call
    // builds them again.
    scaled_.push_back(meshes);
    return meshes;
}

}  // namespace tesmar
