// A DDS file is its magic, a header of 124 bytes and the surfaces.
#include "formats/image/dds.h"

namespace tesmar {
namespace {

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

// Which fields of the header are valid.
constexpr uint32_t kHasSizeCapsAndFormat = 0x1007;
constexpr uint32_t kHasLevelCount = 0x20000;

// What the pixel format holds.
constexpr uint32_t kAlphaPixels = 0x1;
constexpr uint32_t kFourCc = 0x4;
constexpr uint32_t kRgb = 0x40;

// What the file holds.
constexpr uint32_t kSeveralSurfaces = 0x8;
constexpr uint32_t kTexture = 0x1000;
constexpr uint32_t kMipmaps = 0x400000;
constexpr uint32_t kAllCubeFaces = 0xFE00;

}  // namespace

Bytes Dds_Encode(const DdsLayout& layout, ByteSpan surfaces) {
    const bool mipmaps = layout.levels > 1;
    ByteWriter file;
    file.FixedText("DDS ", 4);
    file.U32(kHeaderSize);
    file.U32(kHasSizeCapsAndFormat | (mipmaps ? kHasLevelCount : 0));
    file.I32(layout.height);
    file.I32(layout.width);
    file.Zeros(2 * sizeof(uint32_t));  // pitch and depth
    file.I32(layout.levels);
    file.Zeros(11 * sizeof(uint32_t));

    file.U32(kPixelFormatSize);
    file.U32(layout.format.four_cc ? kFourCc : kRgb | (layout.format.alpha_mask ? kAlphaPixels : 0));
    file.Write(layout.format);

    file.U32(kTexture | (mipmaps ? kMipmaps : 0) | (mipmaps || layout.cube ? kSeveralSurfaces : 0));
    file.U32(layout.cube ? kAllCubeFaces : 0);
    file.Zeros(3 * sizeof(uint32_t));
    file.Append(surfaces);
    return file.Release();
}

}  // namespace tesmar
