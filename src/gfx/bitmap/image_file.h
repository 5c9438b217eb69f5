// Loads an image file by its extension: PCX, BMP and TGA are decoded, and anything else is left for D3DX.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tesmar {

/// An image as a BMAP holds it.
struct Image {
    int width = 0;
    int height = 0;
    int format = 0;      ///< bytes per pixel, or the size of the file with kBmapFileImage
    uint32_t flags = 0;  ///< kBmapAlpha, kBmapFileImage
    std::vector<uint8_t> pixels;
};

/// Finds the file on the search paths and in the archives, and narrows its pixels to 16 bits if `D3D_TEXDEPTH` or
/// `D3D_ALPHADEPTH` ask for that. A bad TGA or D3DX file raises error 1115; a bad PCX or BMP is for the caller to
/// report.
std::optional<Image> Image_LoadFile(const char* name);

/// Whether `Image_LoadFile` would read this file of that name without an error. Nothing is kept.
bool Image_Readable(const char* name, std::span<const uint8_t> file);

/// An image file in memory as an undecoded image; nothing, and no error, if D3DX cannot read it.
std::optional<Image> Image_DescribeFile(std::span<const uint8_t> file);

}  // namespace tesmar
