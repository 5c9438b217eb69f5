// Filters a mesh's triangles, and builds its two trees on demand.
#include "collision/shapes/collision_mesh.h"

#include "collision/shapes/ode.h"

namespace tesmar {
namespace {

// Checks the indices before following them. The cross product's length is twice the area; corners
// at 0, 1 and 2 along one axis give 0 and are refused, as are infinite and NaN results.
bool IsUsable(const TriangleIndices& triangle, std::span<const Vec3> vertices) {
    if (std::ranges::max(triangle) >= vertices.size()) return false;
    const Vec3 corner = vertices[triangle[0]];
    return std::isnormal(Vec_Length(Vec_Cross(vertices[triangle[1]] - corner, vertices[triangle[2]] - corner)));
}

}  // namespace

// Triangles are filtered before bad vertices are zeroed, or those with a bad corner could pass.
// Vertices are replaced, never erased, because the indices count on their places.
CollisionMesh::CollisionMesh(std::vector<Vec3> vertices, const TriangleList& triangles)
    : vertices_(std::move(vertices)) {
    for (size_t i = 0; i < triangles.indices.size(); ++i) {
        if (IsUsable(triangles.indices[i], vertices_)) triangles_.Add(triangles.indices[i], triangles.sources[i]);
    }
    // ODE takes its bounding box from all vertices, used or not.
    for (Vec3& vertex : vertices_) {
        if (!std::isfinite(Vec_Dot(vertex, vertex))) vertex = {};
    }
}

CollisionMesh::~CollisionMesh() {
    // The geom refers to the data, so it goes first.
    if (geom_) dGeomDestroy(geom_);
    if (data_) dGeomTriMeshDataDestroy(data_);
}

// Takes a number in the filtered list, as the trees count.
std::optional<TriangleSource> CollisionMesh::Source(uint32_t triangle) const {
    return triangle < triangles_.sources.size() ? std::optional(triangles_.sources[triangle]) : std::nullopt;
}

const TriangleTree& CollisionMesh::Tree() const {
    if (!tree_) tree_.emplace(vertices_, triangles_.indices);
    return *tree_;
}

// Makes a new geom at each call, over shared data that must outlive it.
dxGeom* CollisionMesh::CreateGeom() const {
    if (Empty()) return nullptr;
    if (!data_) {
        Ode_Start();
        data_ = dGeomTriMeshDataCreate();
        // ODE keeps pointers to these arrays instead of copying them, so they must not change
        // afterwards.
        dGeomTriMeshDataBuildSingle(data_, vertices_.data(), sizeof(Vec3), vertices_.size(), triangles_.indices.data(),
                                    triangles_.indices.size() * 3, sizeof(TriangleIndices));
    }
    return dCreateTriMesh(nullptr, data_, nullptr, nullptr, nullptr);
}

// There is one geom for all poses: a later call moves the one returned earlier.
dxGeom* CollisionMesh::GeomAt(const GeomPose& pose) const {
    if (!geom_) geom_ = CreateGeom();
    if (geom_ && pose != geom_pose_) Geom_SetPose(geom_, geom_pose_ = pose);
    return geom_;
}

}  // namespace tesmar
