// The collision shape of an entity: ModelMDL serves models, and is the base of the shapes of maps, sprites and
// terrains.
//
// A shape is centred on its box, which lies `offset` from the entity's origin. It is a box, a sphere, a capsule or the
// model's triangles. Its meshes and its ODE geom are made on first use; until a rigid body takes hold of the geom, the
// shape itself keeps the pose.
#pragma once

#include <memory>

#include "collision/shapes/collision_mesh.h"

struct dContactGeom;
struct dxBody;

namespace tesmar {

struct ENTITY;
struct ScaledMeshes;
class ShapeGeometry;

/// The first four are the scripts' PH_BOX, PH_SPHERE, PH_CYLINDER and PH_POLY.
enum class ShapeType { kNone = -1, kBox, kSphere, kCapsule, kPolygons, kTerrain };

constexpr bool Shape_IsMeshType(ShapeType type) { return type == ShapeType::kPolygons || type == ShapeType::kTerrain; }

struct BoundingSphere {
    Vec3 centre;
    float radius;
};

class ModelMDL {
public:
    /// A shape without a type, for a frame of the entity's model counted from 0.
    ModelMDL(ENTITY& entity, int frame);
    ModelMDL(const ModelMDL&) = delete;
    virtual ~ModelMDL();

    /// Unless it has that type already: measures the model anew, and takes the type and the entity's pose.
    void SetShapeType(ShapeType type);
    ShapeType GetShapeType() const { return type_; }

    /// Takes the other shape's model, size and pose, and makes of them a shape of this type.
    void CopyFrom(const ModelMDL& other, ShapeType type);

    ENTITY& GetEntity() const { return entity_; }
    /// kModelLevel, kModelMesh, kModelSprite or kModelTerrain, as the model was when the shape was made.
    uint32_t GetModelClass() const { return model_class_; }
    bool IsPassable() const;

    /// The scaled box, about the centre.
    const Box& GetBox() const { return box_; }
    /// From the entity's origin to the centre, in the entity's axes.
    Vec3 GetOffset() const { return offset_; }
    /// The entity's scale when the shape was measured.
    Vec3 GetScale() const { return scale_; }
    /// Of a sphere about the centre that holds the box; for a capsule only an estimate.
    float GetRadius() const { return radius_; }

    /// Moves the shape to where its entity stands.
    virtual void PlaceGeom();
    /// Moves the entity to where its shape stands.
    void PlaceEntity() const;

    /// The position is that of the centre, for a chunked terrain too.
    GeomPose GetGeomPose() const;
    Vec3 GetGeomPosition() const { return GetGeomPose().position; }
    void SetGeomTransform(const GeomPose& pose);
    void SetGeomPosition(Vec3 position);

    /// Where the entity would stand, going by the shape.
    Vec3 GetEntityOrigin() const { return GetGeomPose().ToWorld(-offset_); }
    /// A world point in the axes of the entity as it stands, from its origin.
    Vec3 WorldToLocal(Vec3 point) const;
    /// A corner of the box in the world. Bits 0, 1 and 2 choose the high side in x, y and z.
    Vec3 GetCorner(int index) const;

    /// The solid triangles, whatever the shape's type. Nothing if there are none; a terrain has its tiles instead.
    std::optional<PlacedMesh> GetSolidMesh() const;
    /// Whether this is a ModelTerrain that collides through its tiles.
    virtual bool IsTiled() const { return false; }

    /// The shape's own geom. Null for a shape without a type, for a mesh without triangles, and for tiles.
    dxGeom* GetGeom() const;
    /// Lets the geom move with a body, or for null ends that. The shape stays where it is, and the body goes there.
    void AttachBody(dxBody* body);

    /// Writes the contacts with `other`, whose geom is their first unless it is a tile, and returns their number.
    virtual size_t Collide(const ModelMDL& other, std::span<dContactGeom> contacts) const;

    /// The triangles that the shape was made from; null before it has a type, and for a chunked terrain.
    const std::shared_ptr<const ShapeGeometry>& GetGeometry() const { return geometry_; }

protected:
    int GetFrame() const { return frame_; }
    const ScaledMeshes* GetMeshes() const;

    /// Reads the model's triangles.
    virtual std::shared_ptr<const ShapeGeometry> ReadGeometry() const;
    /// The box of the model at the entity's scale, from the entity's origin.
    virtual Box ComputeBounds() const;
    /// Called when the shape has taken a new type and size.
    virtual void Reshaped() {}

private:
    void SetShape(ShapeType type);
    void DropGeom();

    ENTITY& entity_;
    const uint32_t model_class_;
    const int frame_;
    ShapeType type_ = ShapeType::kNone;
    std::shared_ptr<const ShapeGeometry> geometry_;
    Vec3 scale_ = {1, 1, 1}, offset_ = {};
    Box box_ = {};
    float radius_ = 0;
    GeomPose pose_;
    bool attached_ = false;  ///< A body moves the geom, and `pose_` is out of date.
    mutable std::shared_ptr<const ScaledMeshes> meshes_;
    mutable dxGeom* geom_ = nullptr;
};

/// A sprite collides as a box: a thin plate if it has a direction, else as deep as it is wide.
class ModelSprite final : public ModelMDL {
public:
    using ModelMDL::ModelMDL;

private:
    std::shared_ptr<const ShapeGeometry> ReadGeometry() const override;
};

/// Whether the entity is PASSABLE and has the world point within the shape's box.
bool Shape_PassableContains(const ModelMDL& shape, Vec3 point);

}  // namespace tesmar
