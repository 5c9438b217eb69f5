// Each format's loop converts whole rows; the row count and length are fixed before it starts.
#include "media/player/frame_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tesmar {
namespace {

// Turns rows of blue, green, red bytes into the pixel layout of a locked texture. Frame_CopyDib
// first puts a decoder's frame into top-down order, and Frame_CopyToTexture later clips such a
// picture to the texture and runs the loop of its format. Source and target pitches are separate
// byte counts, so each row's address is worked out from the start of its buffer. Nothing is kept
// between calls, and the caller owns both buffers.
template <class Convert>
void EachPixel(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int columns, int rows,
               Convert convert) {
    for (int y = 0; y < rows; ++y) {
        const uint8_t* source = picture.rows + y * picture.pitch;
        uint8_t* target = texture + y * texture_pitch;
        for (int x = 0; x < columns; ++x, source += 3) convert(source, target, x);
    }
}

// The copy through memcpy allows any alignment; on a little-endian processor the bytes 10 20 30 40
// (hex) load as 0x40302010, blue lowest.
uint32_t Load32(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

/// Four pixels at a time out of three words, each written as soon as it is made, so that the loop keeps to the
/// registers of a 32-bit processor; with `kKeepAlpha` the target's top byte stays, and otherwise it is written as 0,
/// without reading the texture.
template <bool kKeepAlpha>
void CopyRowTo32(const uint8_t* source, uint32_t* target, int columns) {
    const auto put = [](uint32_t* pixel, uint32_t bgr) { *pixel = kKeepAlpha ? (*pixel & 0xFF000000) | bgr : bgr; };
    // Ten columns give eight pixels here and leave two for the loop below.
    for (uint32_t* const end = target + (columns & ~3); target != end; target += 4, source += 12) {
        const uint32_t a = Load32(source), b = Load32(source + 4);
        put(target, a & 0xFFFFFF);
        // The twelve bytes are B0 G0 R0 B1, G1 R1 B2 G2, R2 B3 G3 R3, so pixel 1 takes its blue
        // from the top of a and the rest from the bottom of b.
        put(target + 1, a >> 24 | (b << 8 & 0xFFFF00));
        const uint32_t c = Load32(source + 8);
        put(target + 2, b >> 16 | (c << 16 & 0xFF0000));
        put(target + 3, c >> 8);
    }
    // The rest goes byte by byte, since a four-byte load at the last pixel would read past its
    // three bytes.
    for (int x = columns & ~3; x < columns; ++x, ++target, source += 3) {
        put(target, source[0] | source[1] << 8 | source[2] << 16);
    }
}

template <bool kKeepAlpha>
void CopyTo32(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        CopyRowTo32<kKeepAlpha>(picture.rows + y * picture.pitch,
                                reinterpret_cast<uint32_t*>(texture + y * texture_pitch), columns);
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
        // With a height of 3, target row 0 comes from stored row 2; with -3 it comes from row 0.
        const int source_row = height > 0 ? rows - 1 - y : y;
        std::memcpy(top_down + y * pitch, dib + source_row * pitch, pitch);
    }
}

void Frame_CopyToTexture(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int texture_width,
                         int texture_height, VideoTextureFormat format) {
    // A picture smaller than the texture leaves the remaining texels as they were.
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
                                 // Blue 255, green 128, red 8 become 31, 32 and 1, packed as
                                 // 0x0C1F.
                                 Store16(row, x, (bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
                             });
        case VideoTextureFormat::kX1R5G5B5:
        case VideoTextureFormat::kA1R5G5B5:
            return EachPixel(picture, texture, texture_pitch, columns, rows,
                             [](const uint8_t* bgr, uint8_t* row, int x) {
                                 // Green keeps five bits here, so the same pixel becomes 0x861F
                                 // with the top bit set.
                                 Store16(row, x, 0x8000 | (bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
                             });
    }
}

}  // namespace tesmar
