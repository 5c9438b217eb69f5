// Video frames from the decoder's 24-bit rows into a texture, one tight loop for each texture format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmar {

/// The texture formats that a video can be copied into, by their Direct3D numbers.
enum class VideoTextureFormat : uint32_t {
    kR8G8B8 = 20,
    kA8R8G8B8 = 21,
    kX8R8G8B8 = 22,
    kR5G6B5 = 23,
    kX1R5G5B5 = 24,
    kA1R5G5B5 = 25,
};

bool Frame_IsCopyableFormat(uint32_t format);

/// A picture of blue, green, red bytes, with rows from the top and `pitch` bytes apart.
struct BgrPicture {
    const uint8_t* rows;
    int width, height;
    size_t pitch;
};

/// The row pitch of a 24-bit frame: rows padded to four bytes.
constexpr size_t Frame_DibPitch(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

/// Copies a 24-bit DIB into top-down rows of `Frame_DibPitch`: a positive height is stored bottom-up, a negative one
/// from the top.
void Frame_CopyDib(const uint8_t* dib, int width, int height, uint8_t* top_down);

/// Writes as much of the picture as fits into a locked texture. A8R8G8B8 keeps its alpha bytes, X8R8G8B8 gets 0 in
/// its unused ones, and the 16-bit formats with a top bit get it set.
void Frame_CopyToTexture(const BgrPicture& picture, uint8_t* texture, size_t texture_pitch, int texture_width,
                         int texture_height, VideoTextureFormat format);

}  // namespace tesmar
