// A level of meshes is solid throughout; in one of faces the surface decides.
#include "collision/shapes/level_meshes.h"

#include "collision/shapes/shape_geometry.h"
#include "world/level/level_record.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

// Splits the level into a solid and a passable mesh and holds them, with the level's bounds, in
// one static record. LevelColl_Build reads the triangles, clears the old level and fills the
// record; the getters place the meshes with the default pose, since their vertices are already
// world coordinates.
constexpr float kVastReach = 100000;

struct LevelColl {
    Box bounds = kEmptyBox;
    std::unique_ptr<CollisionMesh> solid, passable;
} level_coll;

ModelTriangles ReadTriangles(const LevelRecord& level) {
    ModelTriangles triangles;
    for (uint32_t block = 0; block < level.meshes.size(); ++block) {
        const MeshData* mesh = Model_Mesh(level.meshes[block]);
        if (mesh) triangles.AddPart(*mesh, block, Mesh_BaseVertices(*mesh));
    }
    // Faces count only for a level without meshes, even if none of its meshes could be read.
    if (!level.meshes.empty()) return triangles;
    triangles.vertices.assign(level.vertices.begin(), level.vertices.end());
    for (uint32_t face = 0; face < level.faces.size(); ++face) triangles.AddFace(level, face);
    return triangles;
}

}  // namespace

bool LevelColl_Build(const ModelRecord* level) {
    const LevelRecord* record = Model_Level(level);
    if (!record) return false;
    ModelTriangles triangles = ReadTriangles(*record);
    // A record that holds no level has returned before this, leaving the previous level in place.
    LevelColl_Close();
    if (!triangles.passable.indices.empty()) {
        level_coll.passable = std::make_unique<CollisionMesh>(triangles.vertices, triangles.passable);
    }
    // Comes second because it moves the vertices away, which the passable mesh had to copy.
    level_coll.solid = std::make_unique<CollisionMesh>(std::move(triangles.vertices), triangles.solid);

    const Box& box = level->box;
    const Vec3 vast = {kVastReach, kVastReach, kVastReach};
    // Extent along one axis is enough; a box of all zeros gives bounds of -100000 to 100000 on
    // each axis.
    const bool has_extent = box.max.x > box.min.x || box.max.y > box.min.y || box.max.z > box.min.z;
    level_coll.bounds = has_extent ? box : Box{-vast, vast};
    return true;
}

void LevelColl_Close() { level_coll = {}; }

std::optional<PlacedMesh> LevelColl_Solid() { return Mesh_Place(level_coll.solid.get()); }

std::optional<PlacedMesh> LevelColl_Passable() { return Mesh_Place(level_coll.passable.get()); }

Box LevelColl_Bounds() { return level_coll.bounds; }

}  // namespace tesmar
