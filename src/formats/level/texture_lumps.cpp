// The lumps that hold pictures, and the surfaces that lay them on the geometry.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "base/text.h"
#include "formats/level/level_lumps.h"

namespace tesmar {
namespace {

// An offset with this value marks an empty slot. The slot stays in the texture list, so that the
// indices of the others hold.
constexpr uint32_t kNoTexture = 0xFFFFFFFF;
constexpr uint32_t kTextureHeaderSize = 40;
constexpr uint32_t kTextureSideBits = 0x7FF8;
constexpr uint32_t kLargestTexelSize = 4;
constexpr int kMaxMipLevels = 3;
constexpr int kMaxAnimationFrames = 16;

/// The bytes of one texel; a result above kLargestTexelSize is the size of an embedded image file.
uint32_t TexelSize(uint32_t format, uint32_t width, uint32_t height, uint32_t stored_size) {
    enum : uint32_t {
        kPalette = 0,
        kRgb565 = 2,
        kRgb888 = 4,
        kArgb8888 = 5,
        kImageFile = 6,
        kMipmapped = 8,
        kBySize = 40
    };
    switch (format) {
        case kPalette:
        case kPalette | kMipmapped: return 1;
        case kRgb565:
        case kRgb565 | kMipmapped: return 2;
        case kRgb888:
        case kRgb888 | kMipmapped: return 3;
        case kArgb8888:
        case kArgb8888 | kMipmapped: return 4;
        // For an image file the width field carries the size of the file in bytes.
        case kImageFile: return width;
        case kBySize:
            // Keeps the subtraction below from wrapping and the division from dividing by zero.
            if (width == 0 || height == 0 || stored_size < kTextureHeaderSize) return 0;
            // A 64 by 64 texture stored in 16424 bytes gives (16424 - 40) / 4096 = 4. The product
            // needs 64 bits: 65536 * 65536 would wrap to 0 in 32.
            return static_cast<uint32_t>((stored_size - kTextureHeaderSize) / (uint64_t{width} * height));
        default: return 0;
    }
}

// Accepts multiples of 8 from 8 to 32760: 96 passes, 100 does not.
bool IsTextureSide(uint32_t side) { return side != 0 && (side & ~kTextureSideBits) == 0; }

/// `in` ends where the next texture begins: no header says reliably how many mip levels are stored.
LevelFileTexture ReadTexture(ByteReader& in) {
    constexpr size_t kNameSize = 16;
    LevelFileTexture texture;
    const std::string_view name = in.FixedText(kNameSize);
    // Cuts the name at its first dot, so "wall.bmp" becomes "WALL".
    texture.name = Str_Upper(name.substr(0, name.find('.')));
    texture.width = in.U32();
    texture.height = in.U32();
    // Read in a statement of its own, because the order in which function arguments are evaluated
    // is not fixed; two reads within the call below could swap.
    const uint32_t format = in.U32();
    texture.texel_size = TexelSize(format, texture.width, texture.height, in.U32());
    in.Seek(kTextureHeaderSize);

    texture.image_file = texture.texel_size > kLargestTexelSize;
    uint64_t size = texture.texel_size;
    if (!texture.image_file) {
        // Image files are exempt, since their width is not a side.
        if (!IsTextureSide(texture.width) || !IsTextureSide(texture.height)) in.Fail();
        size *= uint64_t{texture.width} * texture.height;
        // Each mip level takes a quarter of the bytes of the one before, and the first that does
        // not fit ends the count. A 64 by 64 texture of 2-byte texels takes 8192 bytes; with 10300
        // remaining, the level of 2048 fits and the next, of 512, does not.
        for (uint64_t mip = size / 4; texture.mip_levels < kMaxMipLevels && size + mip <= in.Remaining(); mip /= 4) {
            size += mip;
            ++texture.mip_levels;
        }
    }
    texture.pixels = in.Take(size);
    return texture;
}

/// What the frames of one animation have in common: the name after '+' and one or two digits.
std::string_view AnimationName(std::string_view name) {
    // "+0LAVA" and "+12LAVA" both give "LAVA". The std::min below matters for a name that is only
    // "+", where substr would throw.
    const size_t prefix = name.size() > 2 && Char_IsDigit(name[2]) ? 3 : 2;
    return name.substr(std::min(prefix, name.size()));
}

bool ReadEntityLightmaps(ByteReader lump, LevelFile& level) {
    if (lump.AtEnd()) return lump.Ok();
    // The count comes from the file, so the loop also ends as soon as the lump runs out.
    for (uint32_t left = lump.U32(); left > 0 && lump.Ok(); --left) {
        LevelFileEntityLightmap map;
        // The height comes before the width in the file.
        map.object_number = lump.U32();
        map.height = lump.U32();
        map.width = lump.U32();
        const uint64_t texels = uint64_t{map.width} * map.height;
        // Require must come before the multiplication below: two large 32-bit sides give a product
        // that could overflow 64 bits once multiplied by the texel size.
        if (texels == 0 || !lump.Require(texels, kLightmapTexelSize)) return false;
        map.pixels = lump.Take(texels * kLightmapTexelSize);
        level.entity_lightmaps.push_back(map);
    }
    return lump.Ok();
}

}  // namespace

bool LevelFile_ReadLightmaps(const LevelLumps& lumps, LevelFile& level) {
    // Needs the objects to have been read. Without a settings object the defaults apply: pages of
    // 256 texels and no lightmaps of either kind.
    const LevelSettings settings = level.objects.settings.value_or(LevelSettings{});
    level.lightmap_size = kSmallestLightmapPage << settings.page_shift;
    if (settings.flags & kLevelHasLightmaps) {
        const ByteReader pages = lumps[LevelLump::kLightmaps];
        const size_t page_size = size_t{level.lightmap_size} * level.lightmap_size * kLightmapTexelSize;
        // The lump has no count of its own; the number of pages follows from its size, which must
        // be a whole number of pages. An empty lump gives 0 pages.
        if (!pages.Ok() || pages.Size() % page_size != 0) return false;
        level.lightmap_data = pages.Data();
        level.lightmap_pages = static_cast<uint32_t>(pages.Size() / page_size);
    }
    return !(settings.flags & kLevelHasEntityLightmaps) ||
           ReadEntityLightmaps(lumps[LevelLump::kEntityLightmaps], level);
}

bool LevelFile_ReadTextures(const LevelLumps& lumps, LevelFile& level) {
    ByteReader lump = lumps[LevelLump::kTextures];
    if (lump.AtEnd()) return lump.Ok();
    const std::vector<uint32_t> offsets = lump.Array<uint32_t>(lump.U32());
    // The sorted copy serves to find where each texture ends; `offsets` keeps the order that gives
    // textures their indices.
    std::vector<uint32_t> starts = offsets;
    std::sort(starts.begin(), starts.end());
    // kNoTexture is the largest 32-bit value, so it sorts to the end and can be cut off in one
    // piece. This has to precede the test for duplicates, since several slots may be empty.
    starts.erase(std::lower_bound(starts.begin(), starts.end(), kNoTexture), starts.end());
    // Textures do not overlap, so they never need more memory than the lump takes.
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end()) return false;

    level.textures.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == kNoTexture) continue;
        // The next higher offset is the end of this texture. With offsets 100, kNoTexture and 40,
        // the texture at 40 gets 60 bytes and the one at 100 gets the rest of the lump.
        const auto next = std::upper_bound(starts.begin(), starts.end(), offsets[i]);
        ByteReader in = next == starts.end() ? lump.At(offsets[i]) : lump.At(offsets[i], *next - offsets[i]);
        level.textures[i] = ReadTexture(in);
        if (!in.Ok()) return false;
    }
    return lump.Ok();
}

bool LevelFile_ReadSurfaces(const LevelLumps& lumps, LevelFile& level) {
    constexpr size_t kRecordSize = 64, kMaterialSize = 19;
    // Depends on LevelFile_ReadTextures having run. Slots can be empty, so an index in range is
    // not enough.
    const auto has_texture = [&](uint32_t i) { return i < level.textures.size() && level.textures[i]; };
    return lumps.ReadRecords(LevelLump::kSurfaces, kRecordSize, level.surfaces, [&](ByteReader& in) {
        LevelFileSurface surface;
        in.ReadInto(surface.axes, sizeof surface.axes);
        const uint32_t texture = in.U32();
        surface.texture = static_cast<int32_t>(texture);
        surface.flags = in.U32();
        in.Skip(2);
        surface.ambient = in.U8();
        surface.fog = in.U8();
        surface.material = in.FixedText(kMaterialSize);
        // A surface without a usable texture is no error. It falls back to texture 0 if there is
        // one, else to none, and loses its flags.
        if (!has_texture(texture)) {
            surface.texture = has_texture(0) ? 0 : kNoIndex;
            surface.flags = 0;
        }
        return surface;
    });
}

bool LevelFile_LinkAnimations(LevelFile& level) {
    // The keys are views into the texture names, so level.textures must not change while the map
    // is in use.
    std::map<std::string_view, std::map<int, int32_t>> animations;  // Name, frame number, texture.
    for (size_t i = 0; i < level.textures.size(); ++i) {
        if (!level.textures[i] || !level.textures[i]->name.starts_with('+')) continue;
        const std::string& name = level.textures[i]->name;
        const long long frame = std::strtoll(name.c_str() + 1, nullptr, 10);
        // A second sign, as in "+-1", makes the number negative.
        if (frame < 0 || frame >= kMaxAnimationFrames) return false;
        // If two textures share a name and a frame number, the later one takes the place and the
        // earlier is left unlinked.
        animations[AnimationName(name)][static_cast<int>(frame)] = static_cast<int32_t>(i);
    }
    for (const auto& [name, frames] : animations) {
        const auto count = static_cast<int>(frames.size());
        // Frame numbers are distinct and start no lower than 0, so the highest is count - 1 only
        // if none is missing. Frames 0, 1 and 3 have a count of 3 but a highest of 3, and are
        // refused.
        if (frames.rbegin()->first != count - 1) return false;
        for (const auto& [frame, index] : frames) {
            LevelFileTexture& texture = *level.textures[index];
            texture.frame = frame;
            texture.frame_count = count;
            // The last frame leads back to frame 0; a single frame leads to itself.
            texture.next_frame = frames.at((frame + 1) % count);
        }
    }
    return true;
}

}  // namespace tesmar
