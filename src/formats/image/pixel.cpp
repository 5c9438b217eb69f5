// Packs and unpacks pixels by a table of where each channel lies.
#include "formats/image/pixel.h"

namespace tesmar {
namespace {

/// The highest `bits` of a channel, at bit `shift` of the pixel.
struct Field {
    int bits = 0;
    int shift = 0;

    // Keeps the low 8 bits of the channel's integer, so 256 packs like 0, then drops the lowest `8
    // - bits` of them. In the field {5, 11}, 255 becomes 31 << 11. A field without bits gives 0.
    uint32_t Pack(var channel) const { return (Var_ToInt(channel) & 0xFFu) >> (8 - bits) << shift; }
    // The dropped low bits come back as zeros: a full 5-bit channel reads 248, not 255.
    int Unpack(uint32_t pixel) const { return (pixel >> shift << (8 - bits)) & 0xFF; }
};

struct Layout {
    Field alpha, red, green, blue;
};

Layout LayoutOf(int code) {
    switch (code) {
        case kPixel88: return {{}, {}, {8, 8}, {8, 0}};
        case kPixel565: return {{}, {5, 11}, {6, 5}, {5, 0}};
        case kPixel888: return {{}, {8, 16}, {8, 8}, {8, 0}};
        case kPixel1555: return {{1, 15}, {5, 10}, {5, 5}, {5, 0}};
        case kPixel4444: return {{4, 12}, {4, 8}, {4, 4}, {4, 0}};
        case kPixel8888: return {{8, 24}, {8, 16}, {8, 8}, {8, 0}};
        default: return {};
    }
}

}  // namespace

uint32_t Pixel_Pack(const COLOR& color, var alpha, int code) {
    const Layout layout = LayoutOf(code);
    // Widened to 64 bits first, so that the product with 255 can't overflow.
    return layout.alpha.Pack(static_cast<var>(int64_t{alpha} * 255 / 100)) | layout.red.Pack(color.red) |
           layout.green.Pack(color.green) | layout.blue.Pack(color.blue);
}

var Pixel_Unpack(uint32_t pixel, int code, COLOR& color) {
    const Layout layout = LayoutOf(code);
    if (layout.red.bits) color.red = Var_FromInt(layout.red.Unpack(pixel));
    if (layout.green.bits) color.green = Var_FromInt(layout.green.Unpack(pixel));
    if (layout.blue.bits) color.blue = Var_FromInt(layout.blue.Unpack(pixel));

    int alpha = layout.alpha.bits ? layout.alpha.Unpack(pixel) : 255;
    // A single alpha bit unpacks to 128, about 50 percent. A set bit has to read as 100.
    if (layout.alpha.bits == 1 && alpha != 0) alpha = 255;
    return Var_FromInt(alpha) * 100 / 255;
}

}  // namespace tesmar
