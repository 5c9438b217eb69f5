// A triangle mesh to collide with, shared by all shapes of one model, frame and scale.
//
// Rays and rigid bodies meet it through ODE, the swept hull through the engine's own tree. Both borrow the mesh's
// arrays, and each is built only when it is first needed: most entities are only ever met as boxes.
#pragma once

#include <optional>
#include <vector>

#include "base/matrix.h"
#include "collision/geometry/triangle_tree.h"

struct dxGeom;
struct dxTriMeshData;

namespace tesmar {

/// Where a geom stands.
struct GeomPose {
    Vec3 position = {};
    Mat3 axes = Mat_Identity();  ///< A row each, as Mat_FromAngle gives them.

    Vec3 ToWorld(Vec3 point) const { return position + Vec_MulMat(point, axes); }
    Vec3 ToLocal(Vec3 point) const { return Mat_MulVec(point - position, axes); }
    bool operator==(const GeomPose&) const = default;
};

/// What a collision triangle was made from.
struct TriangleSource {
    uint32_t part;   ///< The place of its model record in the chain of chunks or level meshes; else 0.
    uint32_t index;  ///< In that record's Mesh_Triangles; or, for a level or map of faces, in LevelRecord::faces.

    bool operator==(const TriangleSource&) const = default;
};

struct TriangleList {
    std::vector<TriangleIndices> indices;
    std::vector<TriangleSource> sources;  ///< One for each triangle.

    void Add(const TriangleIndices& triangle, TriangleSource source) {
        indices.push_back(triangle);
        sources.push_back(source);
    }
    bool operator==(const TriangleList&) const = default;
};

class CollisionMesh {
public:
    /// Leaves out the triangles that have no area, a bad index or a corner that is not finite.
    CollisionMesh(std::vector<Vec3> vertices, const TriangleList& triangles);
    CollisionMesh(const CollisionMesh&) = delete;
    ~CollisionMesh();

    bool Empty() const { return triangles_.indices.empty(); }
    std::span<const Vec3> Vertices() const { return vertices_; }
    std::span<const TriangleIndices> Triangles() const { return triangles_.indices; }

    /// The origin of a triangle, numbered as the tree and ODE's contacts number them; nothing for a bad number.
    std::optional<TriangleSource> Source(uint32_t triangle) const;

    const TriangleTree& Tree() const;

    /// A new geom over the mesh, which the caller owns and the mesh must outlive. Null for an empty mesh.
    dxGeom* CreateGeom() const;

    /// The mesh's own geom, moved to `pose`, where it stays until the next call. Null for an empty mesh.
    dxGeom* GeomAt(const GeomPose& pose) const;

private:
    std::vector<Vec3> vertices_;
    TriangleList triangles_;
    mutable std::optional<TriangleTree> tree_;
    mutable dxTriMeshData* data_ = nullptr;
    mutable dxGeom* geom_ = nullptr;
    mutable GeomPose geom_pose_;
};

/// A mesh that is not empty, where it stands now. Scripts can replace shapes, so do not keep one across an event.
struct PlacedMesh {
    const CollisionMesh* mesh;
    GeomPose pose;

    /// For one collision through ODE.
    dxGeom* Geom() const { return mesh->GeomAt(pose); }
};

/// Nothing for a mesh that is missing or empty.
inline std::optional<PlacedMesh> Mesh_Place(const CollisionMesh* mesh, const GeomPose& pose = {}) {
    return mesh && !mesh->Empty() ? std::optional(PlacedMesh{mesh, pose}) : std::nullopt;
}

}  // namespace tesmar
