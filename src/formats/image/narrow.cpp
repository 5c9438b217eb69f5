// Narrows decoded images to fewer bytes a pixel, in place.
#include <cstring>

#include "formats/image/image.h"

namespace tesmar {
namespace {

/// Replaces each pixel by the low `kBytes` bytes of what `pack` makes of it.
template <int kBytes, typename Pack>
void Narrow(PixelBuffer& image, Pack pack) {
    const size_t count = image.pixels.size() / image.bytes_per_pixel;
    for (size_t i = 0; i < count; ++i) {
        const int32_t word = pack(&image.pixels[i * image.bytes_per_pixel]);
        std::memcpy(&image.pixels[i * kBytes], &word, kBytes);
    }
    image.pixels.resize(count * kBytes);
    image.bytes_per_pixel = kBytes;
}

}  // namespace

void Image_DropAlpha(PixelBuffer& image) {
    if (image.bytes_per_pixel != 4) return;
    Narrow<3>(image, [](const uint8_t* bgra) { return bgra[2] << 16 | bgra[1] << 8 | bgra[0]; });
    image.has_alpha = false;
}

void Image_To565(PixelBuffer& image) {
    if (image.bytes_per_pixel != 3) return;
    // The sixth green bit is green's lowest, so that (0, 1, 0) stays apart from the black of a colour key.
    Narrow<2>(image, [](const uint8_t* bgr) {
        return (bgr[2] >> 3) << 11 | (bgr[1] >> 3) << 6 | (bgr[1] & 1) << 5 | bgr[0] >> 3;
    });
}

void Image_To4444(PixelBuffer& image) {
    if (image.bytes_per_pixel != 4) return;
    Narrow<2>(image, [](const uint8_t* bgra) {
        return (bgra[3] >> 4) << 12 | (bgra[2] >> 4) << 8 | (bgra[1] >> 4) << 4 | bgra[0] >> 4;
    });
}

}  // namespace tesmar
