// Loads an image file by its extension: PCX, BMP and TGA are decoded, and anything else is left for D3DX.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap.h"

namespace tesmar {

/// The bytes of an image in a block of the tagged heap, so that a bitmap that shows all of it can take the block over
/// instead of copying it.
class ImagePixels {
public:
    ImagePixels() = default;
    /// `size` bytes, not cleared.
    explicit ImagePixels(size_t size);
    /// A copy of `bytes`.
    ImagePixels(std::span<const uint8_t> bytes);

    uint8_t* data() { return block_.get(); }
    const uint8_t* data() const { return block_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return block_.get()[i]; }
    const uint8_t& operator[](size_t i) const { return block_.get()[i]; }
    operator std::span<const uint8_t>() const { return {data(), size_}; }

    /// Hands the block to the caller, who frees it with `Mem_Free`, and leaves this empty.
    uint8_t* Release();

private:
    HeapPtr<uint8_t> block_;
    size_t size_ = 0;
};

/// An image as a BMAP holds it.
struct Image {
    int width = 0;
    int height = 0;
    int format = 0;      ///< bytes per pixel, or the size of the file with kBmapFileImage
    uint32_t flags = 0;  ///< kBmapAlpha, kBmapFileImage
    ImagePixels pixels;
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
