// The PCX, BMP and TGA decoders, each on every input.
#include <cstdlib>

#include "formats/image/image.h"
#include "fuzz.h"

namespace tesmar {
namespace {

std::vector<uint8_t> SmallPcx(uint8_t planes) {
    std::vector<uint8_t> file = {10, 5, 1, 8, 0, 0, 0, 0, 2, 0, 1, 0};
    file.resize(128);
    file[65] = planes;
    file[66] = 4;
    // The runs give 1 + 1 + 7 + 15 = 24 bytes, which is 2 rows of 3 planes with 4 bytes each. With
    // one plane only the first 8 are needed.
    file.insert(file.end(), {1, 2, 0xC7, 3, 0xCF, 4});
    file.resize(file.size() + (planes == 1 ? 769 : 0));
    return file;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    const PixelBuffer image = {3, 2, 3, false, std::vector<uint8_t>(18, 0x55)};
    // Run-length coded, 2 x 2 pixels of 32 bits: 0x82 repeats one pixel 3 times, and 0 brings 1
    // literal pixel.
    const std::vector<uint8_t> packed_tga = {0, 0, 10, 0, 0,    0, 0, 0, 0, 0, 0, 0, 2, 0,
                                             2, 0, 32, 0, 0x82, 1, 2, 3, 4, 0, 5, 6, 7, 8};
    return {SmallPcx(1), SmallPcx(3), Bmp_Encode(image), Tga_Encode(image), packed_tga};
}

void FuzzOne(std::span<const uint8_t> input) {
    for (const auto decode : {Pcx_Load, Bmp_Load, Tga_Decode}) {
        auto image = decode(input);
        if (!image) continue;
        Image_To565(*image);
        Image_To4444(*image);
        // A decoder may refuse an input, but an image it returns must have exactly the pixels its
        // size calls for.
        if (image->pixels.empty() || image->pixels.size() != image->RowBytes() * image->height) std::abort();
    }
}

}  // namespace tesmar
