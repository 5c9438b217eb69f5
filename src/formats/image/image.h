// The three image formats that the engine decodes itself: PCX, BMP and TGA.
//
// All of them yield the engine's pixel buffer: rows from top to bottom without padding. A decoder checks every size
// against the bytes it was given before it allocates, so a forged header costs no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tesmar {

/// The largest image that is decoded: bytes of a PCX or BMP, pixels of a TGA.
inline constexpr uint64_t kMaxImageSize = uint64_t{1} << 29;

/// A decoded image. By bytes per pixel: 1 is an index into the engine's palette, 2 is RGB 5-6-5 (ARGB 4-4-4-4 with
/// alpha), 3 is blue, green, red and 4 is blue, green, red, alpha.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int bytes_per_pixel = 0;
    bool has_alpha = false;
    std::vector<uint8_t> pixels;

    size_t RowBytes() const { return static_cast<size_t>(width) * bytes_per_pixel; }
    uint8_t* Row(int y) { return pixels.data() + y * RowBytes(); }
    const uint8_t* Row(int y) const { return pixels.data() + y * RowBytes(); }
};

/// Decodes a PCX file of one or three 8-bit planes. The file's own colour table is not kept.
std::optional<PixelBuffer> Pcx_Load(std::span<const uint8_t> file);

/// Decodes an uncompressed bottom-up BMP file of 8 or 24 bits. The file's own colour table is not kept.
std::optional<PixelBuffer> Bmp_Load(std::span<const uint8_t> file);

/// The number of pixels that a TGA header announces, or nothing if the file is shorter than a header.
std::optional<uint64_t> Tga_ReadHeader(std::span<const uint8_t> file);

/// Decodes a true-colour TGA file of 24 or 32 bits, plain or run-length coded. The first row of the file is the bottom
/// row, whatever its origin bits say.
std::optional<PixelBuffer> Tga_Decode(std::span<const uint8_t> file);

/// The size and depth of the image in a TGA file, without its pixels, or nothing if `Tga_Decode` would refuse the
/// header or the file is too short for what it announces.
std::optional<PixelBuffer> Tga_Describe(std::span<const uint8_t> file);

/// Decodes a file that `Tga_Describe` accepted as `image` into `pixels`, which hold RowBytes() * height bytes. False
/// if the file ends early; the pixels are then partly written.
bool Tga_DecodeInto(std::span<const uint8_t> file, const PixelBuffer& image, uint8_t* pixels);

/// Where the pixels of a plain TGA file lie, for a reader that takes them from the file itself.
struct TgaPixels {
    PixelBuffer image;  ///< without pixels
    size_t offset;      ///< of the pixels in the file
};

/// The bytes of a TGA file that hold all but its pixels, at the most.
inline constexpr size_t kTgaLongestHead = 18 + 255;

/// Reads the start of a TGA file of `file_size` bytes, which `Tga_Describe` would accept, and is not run-length coded.
/// Nothing for any other.
std::optional<TgaPixels> Tga_DescribePlain(std::span<const uint8_t> head, uint64_t file_size);

/// Turns the pixels of a plain TGA file, whose first row is the image's last, into the rows of `image`.
void Tga_FlipRows(uint8_t* pixels, const PixelBuffer& image);

/// An uncompressed TGA file of an image with 3 or 4 bytes per pixel.
std::vector<uint8_t> Tga_Encode(const PixelBuffer& image);

/// A 24-bit BMP file of an image with 3 bytes per pixel.
std::vector<uint8_t> Bmp_Encode(const PixelBuffer& image);

/// Narrows an image of 4 bytes per pixel to 3; any other is left alone.
void Image_DropAlpha(PixelBuffer& image);

/// Narrows an image of 3 bytes per pixel to RGB 5-6-5; any other is left alone.
void Image_To565(PixelBuffer& image);

/// Narrows an image of 4 bytes per pixel to ARGB 4-4-4-4; any other is left alone.
void Image_To4444(PixelBuffer& image);

}  // namespace tesmar
