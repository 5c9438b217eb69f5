// A model file as plain data, whatever its format: one mesh in engine axes, with every index checked.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/matrix.h"

namespace tesmar {

struct TexCoord {
    float u, v;
    bool operator==(const TexCoord&) const = default;
};

/// The low three bits of a skin's type.
enum class SkinKind : uint8_t {
    kIndexed,    ///< One byte a texel, into the palette.
    kReference,  ///< The picture of another skin.
    kRgb565,
    kArgb4444,
    kRgb888,
    kArgb8888,
    kImageFile,  ///< A whole image file.
    kExternal,   ///< The name of an image file.
};

/// The other bits of a skin's type, which say what follows its texels.
enum SkinTypeBit : uint8_t { kSkinKindMask = 0x7, kSkinHasMips = 0x8, kSkinHasColors = 0x10, kSkinHasEffect = 0x20 };

/// The colours of a skin's material, each red, green, blue and alpha, laid out like D3DMATERIAL9.
struct SkinColors {
    std::array<float, 4> diffuse, ambient, specular, emissive;
    float power;
};
static_assert(sizeof(SkinColors) == 68);

struct ImportedSkin {
    SkinKind kind = SkinKind::kIndexed;
    std::string name;
    uint32_t width = 0, height = 0;  ///< Of the texels.
    uint32_t referenced_skin = 0;
    bool has_mips = false;  ///< Three levels of half the size each follow the first.
    Bytes data;             ///< The texels, the image file, or its name without a terminator; empty for no picture.
    std::optional<SkinColors> colors;
    std::optional<std::string> effect;
};

struct ImportedBone {
    Vec3 offset{};  ///< From the parent's joint.
    int32_t parent = -1;
    std::string name;
};

struct ImportedVertex {
    Vec3 position{};
    Vec3 normal{};
    std::array<TexCoord, 2> tex_coords{};
    int32_t bone = -1;
    int32_t source = -1;  ///< In a copy made for other texture coordinates: the vertex it was made from.
};

struct ImportedTriangle {
    std::array<uint32_t, 3> corners;
    uint32_t skin;
};

/// Where a frame has a source vertex.
struct MovedVertex {
    uint32_t index;
    Vec3 position;
    Vec3 normal;
};

struct ImportedTransform {
    uint32_t bone;
    Mat4 matrix;
};

/// Vertices that a frame does not list stay where the model has them.
struct ImportedFrame {
    std::string name;
    std::vector<MovedVertex> vertices;
    std::vector<ImportedTransform> transforms;
};

/// How strongly a bone pulls at a source vertex.
struct ImportedWeight {
    uint32_t bone;
    uint32_t vertex;
    float weight;
};

struct ImportedModel {
    std::vector<ImportedBone> bones;  ///< Parents form no cycle.
    std::vector<ImportedSkin> skins;
    std::vector<ImportedVertex> vertices;  ///< The source vertices, then their copies.
    uint32_t source_vertex_count = 0;
    std::vector<ImportedTriangle> triangles;
    std::vector<std::vector<ImportedTriangle>> detail_lists;  ///< The triangles of detail levels 1 to 3.
    std::vector<ImportedFrame> frames;
    std::vector<ImportedWeight> weights;  ///< Ordered by bone.
    bool has_normals = true;              ///< If not, they have to be computed for every frame.
    /// World units for one of `vertices`, of the bones' offsets and of the moves of the bone transforms, which work
    /// on the vertices as they are stored. The vertices of frames are in world units.
    float unit = 1;
};

/// Reads an MDL model, a DirectX .x model (on Windows) or an HMP terrain, told apart by their content. Nothing for
/// another format and for a file that is cut short or contradicts itself.
std::optional<ImportedModel> ImportModel(ByteSpan file);

}  // namespace tesmar
