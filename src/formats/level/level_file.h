// The level file (.wmb, versions 2 to 7) as plain data.
//
// A file is a directory of lumps. Its geometry is either polygons ("faces") or, from version 7, triangle meshes; both
// may hang in a BSP tree with visibility rows and clip hulls. Faces and triangles run clockwise seen from the front, in
// engine axes. Whatever LevelFile_Read accepts is consistent: every index may be used without a further check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"
#include "formats/level/level_objects.h"
#include "formats/level/level_tree.h"

namespace tesmar {

enum class LevelLump {
    kInfo = 0,
    kPlanes = 1,
    kTextures = 2,
    kVertices = 3,
    kVisibility = 4,
    kNodes = 5,
    kSurfaces = 6,
    kFaces = 7,
    kClipNodes = 9,
    kLeaves = 10,
    kLeafItems = 11,
    kEdges = 12,
    kFaceEdges = 13,
    kModels = 14,
    kObjects = 15,
    kLightmaps = 16,
    kMeshes = 17,
    kEntityLightmaps = 19,
};
inline constexpr int kLevelLumps = 20;

inline constexpr int kLevelHulls = 3;  ///< For points, NARROW entities and FAT entities.
inline constexpr uint32_t kMaxFaceVertices = 128;
inline constexpr int kLightmapTexelSize = 3;  ///< Blue, green, red.
inline constexpr int32_t kNoIndex = -1;

/// The flags of a surface, and of a subset of a level mesh. Bits 16 to 23 are what scripts read as TEX_FLAG1 to 8.
namespace SurfaceFlag {
inline constexpr uint32_t kFlat = 0x2;  ///< No lightmap. With kTurbulent: not drawn at all.
inline constexpr uint32_t kSky = 0x4;
inline constexpr uint32_t kTurbulent = 0x8;
inline constexpr uint32_t kPassable = 0x40;
inline constexpr uint32_t kOverlay = 0x100;
inline constexpr uint32_t kPortal = 0x2000;
inline constexpr uint32_t kSmooth = 0x4000;  ///< Of a subset: vertices in one place share their normal.
inline constexpr uint32_t kFlag1 = 0x10000;
}  // namespace SurfaceFlag

namespace FaceFlag {
inline constexpr uint32_t kUnlit = 0x2;
inline constexpr uint32_t kSky = 0x4;
inline constexpr uint32_t kTurbulent = 0x10;
inline constexpr uint32_t kFlat = 0x100;  ///< Drawn without a lightmap.
inline constexpr uint32_t kHidden = 0x200;
inline constexpr uint32_t kReversed = 0x10000;  ///< The face looks against its plane's normal.
inline constexpr uint32_t kFan = 0x40000;       ///< Large: drawn about a centre vertex, for the sake of vertex lights.
inline constexpr uint32_t kSeen = 0x100000;     ///< Set by the renderer, for views that remember what they saw.
}  // namespace FaceFlag

struct LevelFileTexture {
    std::string name;  ///< Upper case, without extension.
    uint32_t width = 0, height = 0;
    uint32_t texel_size = 0;  ///< 1 to 4; the file's size for an embedded image file; 0 for an unknown format.
    bool image_file = false;
    int mip_levels = 0;  ///< The smaller images that follow the first, 0 to 3.
    ByteSpan pixels;
    /// A texture named "+0water" is frame 0 of an animation.
    int frame = 0, frame_count = 0;
    int32_t next_frame = kNoIndex;
};

/// One texture coordinate, in texels, as a function of the position.
struct TextureAxis {
    Vec3 direction;
    float offset;

    constexpr float At(Vec3 point) const { return Vec_Dot(direction, point) + offset; }
};

/// How a texture lies on the faces that share it.
struct LevelFileSurface {
    TextureAxis axes[2];
    int32_t texture;  ///< kNoIndex only in a level without any texture.
    uint32_t flags;
    uint8_t ambient, fog;
    std::string material;
};

/// Where a face lies in texture space and on its lightmap page. Arrays are indexed by texture axis, in texels.
struct FaceMapping {
    int32_t minimum[2], extent[2];
    int32_t lightmap_position[2];
    int lightmap_shift;  ///< A lightmap texel covers 1 << shift texels each way.
};

struct LevelFileFace {
    uint32_t plane, surface;
    uint32_t first_corner, corner_count;  ///< A range of LevelFile::corners.
    uint32_t flags;
    FaceMapping mapping;
    int32_t lightmap_page = kNoIndex;
    size_t lightmap_offset = 0;  ///< Of the face's first texel, in LevelFile::lightmap_data.
};

struct LevelFileMesh {
    struct Vertex {
        Vec3 position;
        float uv[2], lightmap_uv[2];
    };
    struct Triangle {
        uint16_t corners[3];
        uint16_t subset;
        uint32_t reserved;
    };
    struct Subset {
        uint16_t texture;        ///< May name none.
        uint16_t lightmap_page;  ///< Meaningless where the subset or the level has no lightmap.
        uint32_t surface;
        float ambient, fog;
        uint32_t flags;
    };
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Subset> subsets;
};

struct LevelFileEntityLightmap {
    uint32_t object_number, width, height;
    ByteSpan pixels;
};

struct LevelFileHull {
    int32_t first_node = 0;  ///< A negative one is a contents value that fills all space.
    std::optional<Box> box;  ///< The box by which the hull's planes were moved out, where the file says.
};

/// Spans point into the bytes that were read.
struct LevelFile {
    int version = 0;
    ByteSpan palette;  ///< 256 triples of red, green, blue; empty if the file has none.
    std::optional<std::array<uint32_t, kLevelFogColors>> fog_colors;
    LevelObjects objects;

    uint32_t lightmap_size = kSmallestLightmapPage, lightmap_pages = 0;
    ByteSpan lightmap_data;
    std::vector<LevelFileEntityLightmap> entity_lightmaps;
    std::vector<std::optional<LevelFileTexture>> textures;
    std::vector<LevelFileSurface> surfaces;

    std::vector<LevelFileMesh> meshes;
    std::vector<Vec3> vertices;     ///< With `corners` and `faces`, only in a level without meshes.
    std::vector<uint32_t> corners;  ///< Vertex numbers.
    std::vector<LevelFileFace> faces;

    std::vector<BspPlane> planes;
    std::vector<BspNode> nodes;
    std::vector<BspLeaf> leaves;
    std::vector<uint32_t> leaf_items;  ///< Mesh numbers, or face numbers in a level without meshes.
    ByteSpan visibility;
    uint32_t visible_leaves = 0;  ///< The leaves that visibility rows have a bit for.
    std::vector<ClipNode> clip_nodes;
    std::array<LevelFileHull, kLevelHulls> hulls;
};

enum class LevelFileError { kFormat, kVersion, kTextureAnimation, kMeshSize };

/// Reads and checks a whole level file. A file that serves as an entity's model is read without its information lump.
std::variant<LevelFile, LevelFileError> LevelFile_Read(ByteSpan bytes, bool read_info = true);

}  // namespace tesmar
