// A loaded level, or the level that is the model of a map entity: the contents of its file with the bitmaps, materials
// and model records made of them. All of it lies in the level arena, and every index in it has been checked.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formats/level/level_file.h"
#include "gfx/bitmap/bmap.h"
#include "world/model/model_record.h"

namespace tesmar {

struct MeshVertex;
struct SOUND;

struct LevelTexture {
    char name[17];                ///< Upper case, without extension.
    BMAP bitmap;                  ///< Without pixels for a format that is not known.
    uint32_t flags;               ///< kOverlay, kSky and kTurbulent of the surfaces that show it.
    int frame, frame_count;       ///< Of an animation; both 0 for a still texture.
    LevelTexture* next_frame;     ///< The frames form a ring.
    BMAP* normal_map;             ///< The texture with "_N" after this one's name, or null.
    MATERIAL* material;           ///< The one named like the texture, with D3D_AUTOMATERIAL.
    uint32_t turbulence_stamp;    ///< For the renderer.
    uint16_t* turbulence_source;  ///< For the renderer.
};

/// How a texture lies on the faces that share it.
struct LevelSurface {
    TextureAxis axes[2];
    LevelTexture* texture;  ///< Null only in a level without textures.
    MATERIAL* material;     ///< The one that the file names, or null.
    uint32_t flags;         ///< SurfaceFlag bits.
    uint8_t ambient;
    uint8_t fog;  ///< For a portal, 100 less its opacity in percent.
};

/// A convex polygon, clockwise seen from its front.
struct LevelFace {
    LevelSurface* surface;
    const BspPlane* plane;
    std::span<const uint32_t> corners;  ///< Indices of LevelRecord::vertices; at most kMaxFaceVertices.
    uint32_t flags;                     ///< FaceFlag bits.
    FaceMapping mapping;
    BMAP* lightmap;                      ///< The page, or null.
    const uint8_t* lightmap_texels;      ///< The face's first texel; rows are LevelRecord::lightmap_size texels apart.
    uint32_t render_stamp, light_stamp;  ///< For the renderer.
    MeshVertex* mesh_vertices;           ///< For the renderer.
};

/// The level's shape as something of one size collides with it.
struct LevelHull {
    std::span<const ClipNode> nodes;  ///< Empty if the hull has no tree.
    std::span<const BspPlane> planes;
    int32_t first_node;
    Box clip_box;  ///< The moving box, mirrored at the origin.
};

struct LevelSound {
    Vec3 position;
    float volume;  ///< In percent.
    float range;
    SOUND* sound;
};

struct PathEdge {
    int32_t from, to;  ///< Node numbers, from 1.
    var length;        ///< Negative for an edge that may be walked both ways.
    var values[3];     ///< Scripts see the second and the third.
};

using PathSkills = std::array<var, 6>;

struct LevelPath {
    uint32_t id;  ///< What ENTITY::path holds; ids rise with the paths' order.
    char name[21];
    std::span<VECTOR> nodes;
    std::span<PathSkills> skills;  ///< One set for each node.
    std::span<PathEdge> edges;
};

inline constexpr var kNodeOutOfRange = kVarMax;

/// A node of some path, for scans.
struct PathNodeEntry {
    const VECTOR* position;
    var distance;  ///< At the last scan, or kNodeOutOfRange.
    LevelPath* path;
    int32_t number;  ///< From 1.
};

struct LevelRecord {
    std::span<const LevelCamera> cameras;
    std::span<const LevelLight> lights;
    std::span<LevelSound> sounds;  ///< Only those that could be loaded, and only in the main level.
    std::span<const LevelEntityRecord> entities;
    std::span<BMAP*> entity_lightmaps;  ///< One for each entity record; mostly null.
    std::span<LevelPath> paths;
    std::span<PathNodeEntry> path_nodes;
    bool paths_changed;  ///< A script has changed them, so saved games hold them.

    std::span<LevelTexture*> textures;  ///< By their number in the file; null where it has none.
    std::span<LevelSurface> surfaces;
    std::span<BMAP> lightmaps;
    uint32_t lightmap_size;  ///< The width and height of a page.

    std::span<ModelRecord*> meshes;  ///< Also chained through `next_chunk`.
    std::span<const Vec3> vertices;  ///< With `faces`, only in a level without meshes.
    std::span<LevelFace> faces;

    std::span<const BspPlane> planes;
    std::span<BspNode> nodes;  ///< Empty in a level without a tree.
    std::span<BspLeaf> leaves;
    std::span<const uint32_t> leaf_items;  ///< Indices of `meshes`, or of `faces` if there are no meshes.
    ByteSpan visibility;                   ///< The compressed rows; see Pvs_Expand.
    uint32_t visible_leaves;               ///< The leaves that a row has a bit for.
    std::array<LevelHull, kLevelHulls> hulls;

    bool without_bsp;  ///< The file says so, or there was no file: collide through shapes, draw without the tree.
    bool has_sky;      ///< Some surface is sky.
};

/// The level behind a model record: that of a level itself or of a map entity. Null for any other model.
inline LevelRecord* Model_Level(const ModelRecord* model) {
    if (!model) return nullptr;
    if (model->flags & kModelLevel) return model->level;
    return model->flags & kModelLevelMesh ? model->block_level : nullptr;
}

/// The meshes or faces of a leaf.
inline std::span<const uint32_t> Level_LeafItems(const LevelRecord& level, const BspLeaf& leaf) {
    return level.leaf_items.subspan(leaf.first_item, leaf.item_count);
}

}  // namespace tesmar
