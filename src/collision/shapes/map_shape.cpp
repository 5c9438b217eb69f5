// Takes a map's faces from its open leaves, and finds leaves and faces by point.
#include "collision/shapes/map_shape.h"

#include <algorithm>

#include "collision/shapes/shape_geometry.h"
#include "world/entity/entity.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

/// Which faces border open space. Without a tree to say so, all do.
std::vector<bool> FindOuterFaces(const LevelRecord& map) {
    std::vector<bool> outer(map.faces.size(), map.nodes.empty());
    // Leaf 0 is passed over. A face stays marked once any open leaf lists it, and without faces
    // there is nothing to mark.
    for (size_t i = 1; i < map.leaves.size() && !outer.empty(); ++i) {
        if (map.leaves[i].contents != kContentsOpen) continue;
        for (uint32_t face : Level_LeafItems(map, map.leaves[i])) outer[face] = true;
    }
    return outer;
}

/// Texels from the corner of the face's mapping, unchecked.
FaceTexel TexelOn(const LevelFace& face, Vec3 point) {
    FaceTexel texel = {&face, 0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        (axis ? texel.t : texel.s) = Int_Truncate(face.surface->axes[axis].At(point) - face.mapping.minimum[axis]);
    }
    return texel;
}

}  // namespace

// The frame is ignored: a map has the same shape in each, so its geometry is shared under frame 0.
ModelMap::ModelMap(ENTITY& entity, int) : ModelMDL(entity, 0), map_(Model_Level(entity.model)) {}

std::shared_ptr<const ShapeGeometry> ModelMap::ReadGeometry() const {
    ModelTriangles triangles;
    if (map_) {
        triangles.vertices.assign(map_->vertices.begin(), map_->vertices.end());
        const std::vector<bool> outer = FindOuterFaces(*map_);
        // Skipped faces keep their numbers, so a triangle's source still indexes
        // LevelRecord::faces. A null map_ leaves the triangles empty.
        for (uint32_t face = 0; face < outer.size(); ++face) {
            if (outer[face]) triangles.AddFace(*map_, face);
        }
    }
    return ShapeGeometry::Share(map_, 0, std::move(triangles));
}

std::optional<PlacedMesh> ModelMap::GetPassableMesh() const {
    const ScaledMeshes* meshes = GetMeshes();
    if (!meshes) return std::nullopt;
    // A PASSABLE entity is passable as a whole, so its solid mesh stands in; if that is empty, the
    // passable faces are still offered.
    const bool is_whole = IsPassable() && !meshes->solid->Empty();
    return Mesh_Place((is_whole ? meshes->solid : meshes->passable).get(), GetGeomPose());
}

const ModelMap* Shape_AsMap(const ModelMDL& shape) {
    // The cast holds because NewShape makes a ModelMap for exactly this class; the two must change
    // together.
    return shape.GetModelClass() == kModelLevel ? static_cast<const ModelMap*>(&shape) : nullptr;
}

std::optional<FaceTexel> Face_TexelAt(const LevelFace& face, Vec3 point) {
    constexpr float kPlaneTolerance = 1.001f;
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (!(std::abs(Plane_Distance(*face.plane, point)) <= kPlaneTolerance)) return std::nullopt;
    const FaceTexel texel = TexelOn(face, point);
    const bool inside =
        texel.s >= 0 && texel.s <= face.mapping.extent[0] && texel.t >= 0 && texel.t <= face.mapping.extent[1];
    return inside ? std::optional(texel) : std::nullopt;
}

FaceTexel Face_TexelNearest(const LevelFace& face, Vec3 point) {
    FaceTexel texel = TexelOn(face, point);
    // The inner maximum keeps the upper limit from falling below 0, for which std::clamp is
    // undefined.
    texel.s = std::clamp(texel.s, 0, std::max(face.mapping.extent[0], 0));
    texel.t = std::clamp(texel.t, 0, std::max(face.mapping.extent[1], 0));
    return texel;
}

const BspLeaf* Map_FindLeaf(const LevelRecord& map, Vec3 point) {
    // The root's box bounds the whole tree. Without this test the descent would end in some leaf
    // for a point far outside.
    if (map.nodes.empty() || !Box_Overlaps(map.nodes[0].bounds, {point, point})) return nullptr;
    int32_t child = 0;
    while (!Bsp_IsLeaf(child)) {
        const BspNode& node = map.nodes[child];
        // The comparison picks the child: a distance of -3 takes children[1], while 5, or 0 on the
        // plane itself, takes children[0].
        child = node.children[BspPlane_Distance(map.planes[node.plane], point) < 0];
    }
    return &map.leaves[Bsp_LeafOf(child)];
}

std::optional<FaceTexel> Map_SurfaceAt(const LevelRecord& map, const BspLeaf& leaf, Vec3 point) {
    if (map.faces.empty()) return std::nullopt;
    // Where several faces fit the point, the order of the leaf's list decides.
    for (uint32_t face : Level_LeafItems(map, leaf)) {
        if (const auto texel = Face_TexelAt(map.faces[face], point)) return texel;
    }
    return std::nullopt;
}

}  // namespace tesmar
