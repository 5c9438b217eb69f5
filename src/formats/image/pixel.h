// Single pixels as scripts handle them: a raw word, whose layout a format code names.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar {

enum PixelCode : int {
    kPixelCompressed = 4,
    kPixelHalf = 12,
    kPixelFloat = 14,
    kPixel88 = 88,  ///< green and blue only
    kPixel565 = 565,
    kPixel888 = 888,
    kPixel1555 = 1555,
    kPixel4444 = 4444,
    kPixel8888 = 8888,
    kPixelFourHalves = 12222,
    kPixelFourFloats = 14444,
};

/// Packs a colour and an alpha percentage. Channels wrap rather than clamp. 0 for a compressed, float or unknown
/// format.
uint32_t Pixel_Pack(const COLOR& color, var alpha, int code);

/// Unpacks the channels that the format has into `color`, and returns the alpha percentage.
var Pixel_Unpack(uint32_t pixel, int code, COLOR& color);

}  // namespace tesmar
