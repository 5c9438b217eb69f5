// Passes over the texels of a locked texture: alpha from a colour key or from brightness, normal maps and bump maps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmar {

/// Rows of texels that someone else owns.
struct TexelGrid {
    uint8_t* bits = nullptr;
    int pitch = 0;  ///< bytes from one row to the next
    int width = 0;
    int height = 0;

    template <typename Texel>
    Texel* Row(int y) const {
        return reinterpret_cast<Texel*>(bits + static_cast<ptrdiff_t>(y) * pitch);
    }
};

/// Clears the alpha bits of the texels that equal `key` in all their bits, and sets them in all others.
template <typename Texel>
void Texels_ApplyColorKey(const TexelGrid& grid, Texel key, Texel alpha_mask) {
    for (int y = 0; y < grid.height; ++y) {
        Texel* row = grid.Row<Texel>(y);
        for (int x = 0; x < grid.width; ++x) row[x] = row[x] == key ? row[x] & ~alpha_mask : row[x] | alpha_mask;
    }
}

/// Sets alpha to the sum of the channels times `mode` / 45. A negative mode subtracts that from its magnitude instead.
void Texels_BrightnessAlpha4444(const TexelGrid& grid, int mode);

/// Sets alpha to the sum of the channels times `mode` / 51. A negative mode subtracts that from its magnitude instead.
void Texels_BrightnessAlpha8888(const TexelGrid& grid, int mode);

/// Reads the luminance of ARGB `heights` as a tiling relief in which white stands `amplitude` texels high. Writes its
/// normals to red, green and blue of `normals`, a grid of the same size, and the height to alpha.
void Texels_NormalMap(const TexelGrid& heights, const TexelGrid& normals, float amplitude);

/// Writes the slopes of the blue channel of ARGB `heights`, which tile, to a grid of signed byte pairs of the same
/// size.
void Texels_BumpMap(const TexelGrid& heights, const TexelGrid& slopes);

}  // namespace tesmar
