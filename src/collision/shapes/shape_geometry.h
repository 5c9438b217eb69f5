// The triangles of a model as they were when a shape was made for it, unscaled and in the model's own coordinates.
//
// It is a copy, because a shape keeps its form when scripts or waves change the model. Shapes that would hold equal
// copies share one, and through it the collision meshes of each scale.
#pragma once

#include <memory>

#include "collision/shapes/collision_mesh.h"

namespace tesmar {

struct FrameVertex;
struct LevelRecord;
struct MeshData;

struct ModelTriangles {
    std::vector<Vec3> vertices;
    TriangleList solid, passable;

    /// Adds the triangles of the mesh that is number `part` of its chain, over the vertices of one of its poses.
    void AddPart(const MeshData& mesh, uint32_t part, std::span<const FrameVertex> pose);

    /// Adds a face of the level whose vertices these are, as a fan, without the triangles that are too thin to meet.
    void AddFace(const LevelRecord& level, uint32_t face);

    bool operator==(const ModelTriangles&) const = default;
};

/// The mesh of these triangles with each vertex multiplied by `scale`, less `offset`.
std::unique_ptr<CollisionMesh> Mesh_Scaled(std::vector<Vec3> vertices, TriangleList triangles, Vec3 scale, Vec3 offset);

/// The solid and the passable triangles at one scale, about the centre of the shape.
struct ScaledMeshes {
    Vec3 scale, offset;
    std::unique_ptr<CollisionMesh> solid, passable;
};

class ShapeGeometry : public ModelTriangles {
public:
    explicit ShapeGeometry(ModelTriangles triangles);

    /// A geometry of these triangles: the last one that was made for this model and frame, if it is still the same.
    static std::shared_ptr<const ShapeGeometry> Share(const void* model, int frame, ModelTriangles triangles);

    /// The box of the vertices; nothing if there are none.
    const std::optional<Box>& Bounds() const { return bounds_; }

    /// The meshes with each vertex multiplied by `scale`, less `offset`.
    std::shared_ptr<const ScaledMeshes> AtScale(Vec3 scale, Vec3 offset) const;

private:
    std::optional<Box> bounds_;
    mutable std::vector<std::weak_ptr<const ScaledMeshes>> scaled_;
};

}  // namespace tesmar
