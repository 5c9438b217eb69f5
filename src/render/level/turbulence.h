// Turbulent water: a texture whose texels are shifted along rows and columns by a travelling sine wave.
//
// The first time a texture is stirred its image is kept as the source; every frame after that, each texel of the
// texture is read from the source at a place moved by the wave, so the waves never pile up.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tesmar {

/// Where the wave stands in the texture at a time.
struct TurbulenceWave {
    int phase;        ///< Texels, 0 to width - 1.
    float amplitude;  ///< Texels; the shift runs from 0 to twice this.
};

/// The wave of a texture `width` texels wide after `seconds`, for TURB_SPEED `speed` and TURB_RANGE `range`.
TurbulenceWave Turbulence_Wave(int width, double seconds, float speed, float range);

/// The shift of each row and column: as many as the larger side, so that a texture taller than wide has its own for
/// every row. Empty for a side of less than two texels.
void Turbulence_Offsets(int width, int height, TurbulenceWave wave, std::vector<int>& offsets);

/// Writes the stirred image of 16-bit texels: the texel at column x of row y comes from column offset[x] + y of row
/// offset[y] + x of `source`, both wrapped. `source` holds width x height texels row after row; `out` has rows
/// `pitch` bytes apart.
void Turbulence_Stir(std::span<const uint16_t> source, int width, int height, std::span<const int> offsets,
                     uint8_t* out, int pitch);

}  // namespace tesmar
