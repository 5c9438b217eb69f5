// One table holds all that is known of each format.
#include "gfx/device/formats.h"

#include "formats/image/pixel.h"

namespace tesmar {
namespace {

// The queries look a format up in one constant table; only the way back from a script's code to a
// format is a switch of its own. A format that is not in the table yields an all-zero entry, which
// the queries pass on as 0, false or an empty description. Nothing here changes at run time, so
// the calls need no order.
struct FormatInfo {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    int bytes = 0;
    bool blends = false;
    int pixel_code = 0;
    uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
};

// Zeros carry meaning: without a red mask, D3D_FormatForDds describes a format by its number or
// not at all, and compressed formats have no bytes per pixel. A1R5G5B5 has an alpha mask yet does
// not count as blending.
constexpr FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, true, kPixel8888, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {D3DFMT_X8R8G8B8, 4, false, kPixel8888, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_R8G8B8, 3, false, kPixel888, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_R5G6B5, 2, false, kPixel565, 0xF800, 0x7E0, 0x1F},
    {D3DFMT_A1R5G5B5, 2, false, kPixel1555, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_X1R5G5B5, 2, false, kPixel1555, 0x7C00, 0x3E0, 0x1F},
    {D3DFMT_A4R4G4B4, 2, true, kPixel4444, 0xF00, 0xF0, 0xF, 0xF000},
    {D3DFMT_X4R4G4B4, 2, false, kPixel4444, 0xF00, 0xF0, 0xF},
    {D3DFMT_P8, 1},
    {D3DFMT_V8U8, 2, false, kPixel88},
    {D3DFMT_X8L8V8U8, 4, false, kPixel8888},
    {D3DFMT_R16F, 2, false, kPixelHalf},
    {D3DFMT_R32F, 4, false, kPixelFloat},
    {D3DFMT_A16B16G16R16F, 8, true, kPixelFourHalves},
    {D3DFMT_A32B32G32R32F, 16, false, kPixelFourFloats},
    {D3DFMT_DXT1, 0, false, kPixelCompressed},
    {D3DFMT_DXT2, 0, true, kPixelCompressed},
    {D3DFMT_DXT3, 0, true, kPixelCompressed},
    {D3DFMT_DXT4, 0, true, kPixelCompressed},
    {D3DFMT_DXT5, 0, true, kPixelCompressed},
};

FormatInfo InfoOf(D3DFORMAT format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return info;
    }
    return {};
}

}  // namespace

int D3D_FormatBytes(D3DFORMAT format) { return InfoOf(format).bytes; }

bool D3D_FormatHasAlpha(D3DFORMAT format) { return InfoOf(format).blends; }

int D3D_FormatBlockBytes(D3DFORMAT format) {
    if (InfoOf(format).pixel_code != kPixelCompressed) return 0;
    // A 256 x 256 image has 64 x 64 blocks: 32768 bytes in DXT1 and 65536 in the others.
    return format == D3DFMT_DXT1 ? 8 : 16;
}

int D3D_FormatPixelCode(D3DFORMAT format) { return InfoOf(format).pixel_code; }

D3DFORMAT D3D_FormatForCode(int code) {
    // Several formats share a code, so the way back settles on one: X8R8G8B8 gives kPixel8888,
    // which comes back as A8R8G8B8.
    switch (code) {
        case kPixelCompressed: return D3DFMT_DXT5;
        case kPixelHalf: return D3DFMT_R16F;
        case kPixelFloat: return D3DFMT_R32F;
        case kPixel1555: return D3DFMT_A1R5G5B5;
        case kPixel4444: return D3DFMT_A4R4G4B4;
        case 16:
        case kPixel565: return D3DFMT_R5G6B5;
        case 24:
        case kPixel888: return D3DFMT_R8G8B8;
        case 32:
        case kPixel8888: return D3DFMT_A8R8G8B8;
        case 64:
        case kPixelFourHalves: return D3DFMT_A16B16G16R16F;
        case 128:
        case kPixelFourFloats: return D3DFMT_A32B32G32R32F;
        default: return D3DFMT_UNKNOWN;
    }
}

DdsPixelFormat D3D_FormatForDds(D3DFORMAT format) {
    const FormatInfo info = InfoOf(format);
    if (info.red_mask != 0) {
        return {0, info.bytes * 8u, info.red_mask, info.green_mask, info.blue_mask, info.alpha_mask};
    }
    switch (info.pixel_code) {
        case kPixelCompressed:
        case kPixelHalf:
        case kPixelFloat:
        case kPixelFourHalves:
        // Direct3D's number for the format goes into the field unchanged. For the DXT formats it
        // already is the four-character code; for the float formats it is a plain number, such as
        // 113 for A16B16G16R16F.
        case kPixelFourFloats: return {.four_cc = format};
        default: return {};
    }
}

}  // namespace tesmar
