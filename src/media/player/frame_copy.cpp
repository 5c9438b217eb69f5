// Each format's loop converts whole rows; the row count and length are fixed before it starts.
#include "media/player/frame_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tesmar {
namespace {

template <class Convert>
void EachPixel(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int columns, int rows,
               Convert convert) {
    for (int y = 0; y < rows; ++y) {
        const uint8_t* source = picture.rows + y * picture.pitch;
        uint8_t* target = texture + y * texture_pitch;
        for (int x = 0; x < columns; ++x, source += 3) convert(source, target, x);
    }
}

uint32_t Load32(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

/// Four pixels at a time out of three words; with `kKeepAlpha` the target's top byte stays, and otherwise it is
/// written, without reading the texture.
template <bool kKeepAlpha>
void CopyTo32(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int columns, int rows) {
    constexpr uint32_t keep = kKeepAlpha ? 0xFF000000 : 0;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* source = picture.rows + y * picture.pitch;
        auto* target = reinterpret_cast<uint32_t*>(texture + y * texture_pitch);
        int x = 0;
        for (; x + 4 <= columns; x += 4, source += 12) {
            const uint32_t a = Load32(source), b = Load32(source + 4), c = Load32(source + 8);
            const uint32_t pixels[4] = {a & 0xFFFFFF, a >> 24 | (b & 0xFFFF) << 8, b >> 16 | (c & 0xFF) << 16, c >> 8};
            for (int i = 0; i < 4; ++i) target[x + i] = kKeepAlpha ? (target[x + i] & keep) | pixels[i] : pixels[i];
        }
        for (; x < columns; ++x, source += 3) {
            const uint32_t pixel = source[0] | source[1] << 8 | source[2] << 16;
            target[x] = kKeepAlpha ? (target[x] & keep) | pixel : pixel;
        }
    }
}

void Store16(uint8_t* target, int x, uint32_t pixel) {
    const auto value = static_cast<uint16_t>(pixel);
    std::memcpy(target + x * 2, &value, 2);
}

}  // namespace

bool Frame_IsCopyableFormat(uint32_t format) {
    return format >= static_cast<uint32_t>(VideoTextureFormat::kR8G8B8) &&
           format <= static_cast<uint32_t>(VideoTextureFormat::kA1R5G5B5);
}

void Frame_CopyDib(const uint8_t* dib, int width, int height, uint8_t* top_down) {
    const size_t pitch = Frame_DibPitch(width);
    const int rows = std::abs(height);
    for (int y = 0; y < rows; ++y) {
        const int source_row = height > 0 ? rows - 1 - y : y;
        std::memcpy(top_down + y * pitch, dib + source_row * pitch, pitch);
    }
}

void Frame_CopyToTexture(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int texture_width,
                         int texture_height, VideoTextureFormat format) {
    const int columns = std::min(picture.width, texture_width);
    const int rows = std::min(picture.height, texture_height);
    if (columns <= 0 || rows <= 0) return;
    switch (format) {
        case VideoTextureFormat::kR8G8B8:
            for (int y = 0; y < rows; ++y) {
                std::memcpy(texture + y * texture_pitch, picture.rows + y * picture.pitch, size_t(columns) * 3);
            }
            return;
        case VideoTextureFormat::kA8R8G8B8: return CopyTo32<true>(picture, texture, texture_pitch, columns, rows);
        case VideoTextureFormat::kX8R8G8B8: return CopyTo32<false>(picture, texture, texture_pitch, columns, rows);
        case VideoTextureFormat::kR5G6B5:
            return EachPixel(picture, texture, texture_pitch, columns, rows,
                             [](const uint8_t* bgr, uint8_t* row, int x) {
                                 Store16(row, x, (bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
                             });
        case VideoTextureFormat::kX1R5G5B5:
        case VideoTextureFormat::kA1R5G5B5:
            return EachPixel(picture, texture, texture_pitch, columns, rows,
                             [](const uint8_t* bgr, uint8_t* row, int x) {
                                 Store16(row, x, 0x8000 | (bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
                             });
    }
}

}  // namespace tesmar
