// Narrows decoded images to 16 bits a pixel, in place.
#include "formats/image/image.h"

namespace tesmar {
namespace {

template <typename Pack>
void Narrow(PixelBuffer& image, Pack pack) {
    const size_t count = image.pixels.size() / image.bytes_per_pixel;
    for (size_t i = 0; i < count; ++i) {
        const int word = pack(&image.pixels[i * image.bytes_per_pixel]);
        image.pixels[2 * i] = static_cast<uint8_t>(word);
        image.pixels[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
    image.pixels.resize(2 * count);
    image.bytes_per_pixel = 2;
}

}  // namespace

void Image_To565(PixelBuffer& image) {
    if (image.bytes_per_pixel != 3) return;
    // The sixth green bit is green's lowest, so that (0, 1, 0) stays apart from the black of a colour key.
    Narrow(image, [](const uint8_t* bgr) {
        return (bgr[2] >> 3) << 11 | (bgr[1] >> 3) << 6 | (bgr[1] & 1) << 5 | bgr[0] >> 3;
    });
}

void Image_To4444(PixelBuffer& image) {
    if (image.bytes_per_pixel != 4) return;
    Narrow(image, [](const uint8_t* bgra) {
        return (bgra[3] >> 4) << 12 | (bgra[2] >> 4) << 8 | (bgra[1] >> 4) << 4 | bgra[0] >> 4;
    });
}

}  // namespace tesmar
