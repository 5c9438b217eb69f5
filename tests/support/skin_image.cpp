// Paints and encodes skins.
#include "support/skin_image.h"

#include <algorithm>

namespace tesmar {
namespace {

// Paints pictures texel by texel and packs them into the skin record that the model and terrain
// writers take. Solid and Checker go through Painted, which makes their texels opaque; Translucent
// then changes the alpha of a copy. Encode chooses the format from the texels themselves, so one
// alpha below 255 is enough for a format with alpha. SkinType must agree with the record, since
// its bits announce the parts that follow.
constexpr uint32_t kOpaque = 0xFF000000;

}  // namespace

SkinImage SkinImage::Solid(uint32_t color, int width, int height) {
    return Painted(width, height, [=](int, int) { return color; });
}

SkinImage SkinImage::Checker(uint32_t first, uint32_t second, int squares, int size) {
    // Multiplying before dividing spreads the squares over sizes that are not a multiple. With 2
    // squares on 16 texels, (7, 0) gives 0 and `first`, (8, 0) gives 1 and `second`, (8, 8) gives
    // 2 and `first` again.
    return Painted(size, size,
                   [=](int x, int y) { return (x * squares / size + y * squares / size) % 2 ? second : first; });
}

SkinImage SkinImage::Painted(int width, int height, const std::function<uint32_t(int x, int y)>& paint) {
    SkinImage image = {width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.texels.push_back(paint(x, y) | kOpaque);
    }
    return image;
}

SkinImage SkinImage::Translucent(uint8_t alpha) const {
    SkinImage image = *this;
    // The cast comes before the shift because 255 << 24 does not fit a signed int. Alpha 0x80
    // turns 0xFFFF0000 into 0x80FF0000.
    for (uint32_t& texel : image.texels) texel = (texel & ~kOpaque) | uint32_t{alpha} << 24;
    return image;
}

ImportedSkin SkinImage::Encode(bool true_color) const {
    // The alpha is the top byte, so comparing whole texels is enough: 0xFEFFFFFF lies below
    // kOpaque, opaque black does not.
    const bool alpha = std::any_of(texels.begin(), texels.end(), [](uint32_t texel) { return texel < kOpaque; });
    ByteWriter out;
    for (uint32_t texel : texels) {
        const uint32_t a = texel >> 24, r = texel >> 16 & 0xFF, g = texel >> 8 & 0xFF, b = texel & 0xFF;
        if (true_color) {
            // In little-endian memory the bytes run blue, green, red, alpha, so taking three
            // leaves out just the alpha.
            out.Append(&texel, alpha ? 4 : 3);
        } else {
            // Each channel keeps its highest bits. 0xFF8040 becomes 31, 32 and 8, packed as
            // 0xFC08; with alpha 0x80 in front it becomes 0x8F84.
            out.U16(alpha ? a >> 4 << 12 | r >> 4 << 8 | g >> 4 << 4 | b >> 4 : r >> 3 << 11 | g >> 2 << 5 | b >> 3);
        }
    }
    ImportedSkin skin;
    skin.kind = true_color ? (alpha ? SkinKind::kArgb8888 : SkinKind::kRgb888)
                           : (alpha ? SkinKind::kArgb4444 : SkinKind::kRgb565);
    skin.width = width;
    skin.height = height;
    skin.data = out.Release();
    return skin;
}

uint8_t SkinType(const ImportedSkin& skin) {
    return static_cast<uint8_t>(skin.kind) | (skin.has_mips ? kSkinHasMips : 0) | (skin.colors ? kSkinHasColors : 0) |
           (skin.effect ? kSkinHasEffect : 0);
}

SkinColors PlainSkinColors(uint32_t color, float opacity) {
    // Red 0xFF gives 1.0. The top byte of `color` is ignored, as the opacity comes separately.
    const std::array<float, 4> rgba = {(color >> 16 & 0xFF) / 255.0f, (color >> 8 & 0xFF) / 255.0f,
                                       (color & 0xFF) / 255.0f, opacity};
    return {rgba, rgba, {}, {}, 0};
}

}  // namespace tesmar
