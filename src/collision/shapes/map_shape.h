// The shape of an entity whose model is a level of faces: a door, a lift. (One of meshes is an ordinary ModelMDL.)
#pragma once

#include "collision/shapes/shape.h"

namespace tesmar {

struct BspLeaf;
struct LevelFace;
struct LevelRecord;

class ModelMap final : public ModelMDL {
public:
    ModelMap(ENTITY& entity, int frame);

    /// Null for a map whose file could not be read.
    const LevelRecord* GetMapData() const { return map_; }

    /// The faces that are passable; or, of a PASSABLE entity, the solid ones if it has any.
    std::optional<PlacedMesh> GetPassableMesh() const;

private:
    std::shared_ptr<const ShapeGeometry> ReadGeometry() const override;

    const LevelRecord* map_;
};

/// The shape as a map's, or null.
const ModelMap* Shape_AsMap(const ModelMDL& shape);

/// A place on a face, in texels from the corner of its mapping.
struct FaceTexel {
    const LevelFace* face;
    int s, t;
};

/// Where the point lies on the face; nothing if it is more than a unit off its plane, or outside its extent.
std::optional<FaceTexel> Face_TexelAt(const LevelFace& face, Vec3 point);

/// Where on the face the point lies, held within its extent: for a point that is known to be on it.
FaceTexel Face_TexelNearest(const LevelFace& face, Vec3 point);

/// The leaf that holds a point in the map's coordinates. Null outside the map's box, and without a tree.
const BspLeaf* Map_FindLeaf(const LevelRecord& map, Vec3 point);

/// The first face of the leaf that lies under the point.
std::optional<FaceTexel> Map_SurfaceAt(const LevelRecord& map, const BspLeaf& leaf, Vec3 point);

}  // namespace tesmar
