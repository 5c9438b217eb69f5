// Reads the model layouts that came before "MDL7". All of them are
//
//   header, skins, texture coordinates, triangles, frames
//
// with positions packed into small integers, and they differ only in the size and shape of those records, so one reader
// follows a description of the layout. The first frame supplies the model's vertices.
#include "base/text.h"
#include "formats/model/mdl.h"
#include "formats/model/skin_reader.h"

namespace tesmar {
namespace {

enum LayoutTrait : uint32_t {
    kSeams = 0x1,       ///< One pair of texture coordinates a vertex; the back of the model is the skin's right half.
    kWideFrames = 0x2,  ///< 16 bits a coordinate, not 8.
    kSizedSkins = 0x4,  ///< Each skin has its own size, and may have true colour and mip levels.
    kFileSkins = 0x8,   ///< Another header, skins in files of their own, and a packing for each frame.
};

struct Layout {
    std::string_view magic;
    uint32_t traits;
};

constexpr Layout kLayouts[] = {
    {"IDPO", kSeams},
    {"MDL2", kSeams},
    {"MDL3", 0},
    {"MDL4", kWideFrames},
    {"MDL5", kWideFrames | kSizedSkins},
    {"MDL6", kWideFrames | kSizedSkins},
    {"IDP2", kFileSkins},
};

constexpr uint32_t kSkinFileNameSize = 64;
constexpr uint32_t kFrameNameSize = 16;
constexpr uint32_t kForbiddenSkinBits = 0xC0;
constexpr uint32_t kNarrowFrameType = 0;
constexpr uint32_t kWideFrameType = 2;

/// position = packed * scale + translation
struct Packing {
    Vec3 scale, translation;
};

struct Header {
    char magic[4];
    uint32_t version;
    Packing packing;
    float radius;
    Vec3 eye;
    uint32_t skin_count;
    int32_t skin_width, skin_height;
    uint32_t vertex_count, triangle_count, frame_count, tex_coord_count;
    uint32_t flags, size;
};

struct FileSkinsHeader {
    char magic[4];
    uint32_t version;
    int32_t skin_width, skin_height;
    uint32_t frame_size;
    uint32_t skin_count, vertex_count, tex_coord_count, triangle_count, command_count, frame_count;
    uint32_t section_offsets[6];
};
static_assert(sizeof(Header) == 84 && sizeof(FileSkinsHeader) == 68);

struct SeamTexCoord {
    uint32_t on_seam;
    int32_t s, t;
};

struct SeamTriangle {
    uint32_t faces_front;
    MdlCorners vertices;
};

struct ShortTriangle {
    uint16_t vertices[3], tex_coords[3];
};

class ClassicReader {
public:
    ClassicReader(ByteSpan file, uint32_t traits) : reader_(file), traits_(traits) {}

    std::optional<MdlFile> Read() {
        ReadHeader();
        for (uint32_t i = 0; i < header_.skin_count && reader_.Ok(); ++i) ReadSkin();
        (traits_ & kSeams) ? ReadSeamSurface() : ReadSurface();
        for (uint32_t i = 0; i < header_.frame_count && reader_.Ok(); ++i) ReadFrame();
        if (!reader_.Ok() || group_.frames.empty()) return std::nullopt;

        for (const MovedVertex& vertex : std::exchange(group_.frames[0].vertices, {})) {
            group_.vertices.push_back({.position = vertex.position});
        }
        MdlFile file;
        file.groups.push_back(std::move(group_));
        return file;
    }

private:
    void ReadHeader() {
        if (!(traits_ & kFileSkins)) {
            header_ = reader_.Read<Header>();
            return;
        }
        const auto header = reader_.Read<FileSkinsHeader>();
        header_.skin_count = header.skin_count;
        header_.skin_width = header.skin_width;
        header_.skin_height = header.skin_height;
        header_.vertex_count = header.vertex_count;
        header_.triangle_count = header.triangle_count;
        header_.frame_count = header.frame_count;
        header_.tex_coord_count = header.tex_coord_count;
    }

    bool Allows(SkinKind kind) const {
        if (kind == SkinKind::kIndexed || kind == SkinKind::kRgb565 || kind == SkinKind::kArgb4444) return true;
        return (traits_ & kSizedSkins) && kind != SkinKind::kReference && kind != SkinKind::kExternal;
    }

    void ReadSkin() {
        if (traits_ & kFileSkins) {
            const auto type = static_cast<uint32_t>(SkinKind::kExternal);
            return group_.skins.push_back(ReadSkinPicture(reader_, type, kSkinFileNameSize, 1));
        }
        const uint32_t type = reader_.U32();
        if (!Allows(Skin_Kind(type)) || (type & kForbiddenSkinBits)) return reader_.Fail();
        if (!(traits_ & kSizedSkins)) {
            const uint32_t one_level = type & kSkinKindMask;
            return group_.skins.push_back(ReadSkinPicture(reader_, one_level, header_.skin_width, header_.skin_height));
        }
        const int32_t width = reader_.I32();
        const int32_t height = reader_.I32();
        if (group_.skins.empty()) {
            header_.skin_width = width;
            header_.skin_height = height;
        }
        // These layouts know the type of an embedded image file, but leave no room for the file.
        const bool has_texels = Skin_Kind(type) != SkinKind::kImageFile;
        group_.skins.push_back(has_texels ? ReadSkinPicture(reader_, type, width, height) : ImportedSkin());
    }

    /// The files count in texels of the first skin.
    void AddTexCoord(float s, float t) {
        const bool sized = header_.skin_width > 0 && header_.skin_height > 0;
        group_.tex_coords.push_back(sized ? TexCoord{s / header_.skin_width, t / header_.skin_height} : TexCoord{s, t});
    }

    void ReadSurface() {
        for (const auto& texel : reader_.Array<std::array<int16_t, 2>>(header_.tex_coord_count)) {
            AddTexCoord(texel[0], texel[1]);
        }
        for (const ShortTriangle& record : reader_.Array<ShortTriangle>(header_.triangle_count)) {
            MdlTriangle& triangle = group_.triangles.emplace_back();
            std::copy_n(record.vertices, 3, triangle.vertices.begin());
            std::copy_n(record.tex_coords, 3, triangle.tex_coords[0].begin());
        }
    }

    /// A vertex on the seam gets a second pair of coordinates, half a skin to the right, for the triangles of the back.
    void ReadSeamSurface() {
        const auto texels = reader_.Array<SeamTexCoord>(header_.vertex_count);
        for (const SeamTexCoord& texel : texels)
            AddTexCoord(static_cast<int16_t>(texel.s), static_cast<int16_t>(texel.t));

        std::vector<int32_t> back_side;
        for (const SeamTexCoord& texel : texels) {
            back_side.push_back(static_cast<int32_t>(texel.on_seam ? group_.tex_coords.size() : back_side.size()));
            if (!texel.on_seam) continue;
            AddTexCoord(header_.skin_width / 2 + static_cast<int16_t>(texel.s), static_cast<int16_t>(texel.t));
        }

        for (const SeamTriangle& record : reader_.Array<SeamTriangle>(header_.triangle_count)) {
            MdlTriangle& triangle = group_.triangles.emplace_back();
            triangle.vertices = triangle.tex_coords[0] = record.vertices;
            for (int32_t& index : triangle.tex_coords[0]) {
                if (static_cast<uint32_t>(index) >= back_side.size()) return reader_.Fail();
                if (!record.faces_front) index = back_side[index];
            }
        }
    }

    /// The fourth number of a packed vertex picks a normal, too coarsely to be of use.
    template <class Coordinate>
    void ReadFrameVertices(ImportedFrame& frame, const Packing& packing) {
        uint32_t index = 0;
        for (const auto& packed : reader_.Array<std::array<Coordinate, 4>>(header_.vertex_count)) {
            const Vec3 position = {float(packed[0]), float(packed[1]), float(packed[2])};
            frame.vertices.push_back({index++, Vec_MulComponents(position, packing.scale) + packing.translation, {}});
        }
    }

    void ReadFrame() {
        const bool wide = traits_ & kWideFrames;
        Packing packing = header_.packing;
        if (traits_ & kFileSkins) {
            packing = reader_.Read<Packing>();
        } else {
            if (reader_.U32() != (wide ? kWideFrameType : kNarrowFrameType)) reader_.Fail();
            const size_t packed_box = 2 * 4 * (wide ? sizeof(uint16_t) : sizeof(uint8_t));
            reader_.Skip(packed_box);
        }
        ImportedFrame& frame = group_.frames.emplace_back();
        frame.name = reader_.FixedText(kFrameNameSize).substr(0, kFrameNameSize - 1);
        wide ? ReadFrameVertices<uint16_t>(frame, packing) : ReadFrameVertices<uint8_t>(frame, packing);
    }

    ByteReader reader_;
    const uint32_t traits_;
    Header header_{};
    MdlGroup group_;
};

}  // namespace

std::optional<MdlFile> ReadClassicMdl(ByteSpan file) {
    for (const Layout& layout : kLayouts) {
        if (AsText(file).starts_with(layout.magic)) return ClassicReader(file, layout.traits).Read();
    }
    return std::nullopt;
}

}  // namespace tesmar
