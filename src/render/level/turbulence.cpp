/*
 * Computes how far each row and column of a texture shifts and copies the texels from their
 * shifted places. Turbulence_Wave turns the time into a phase and an amplitude, Turbulence_Offsets
 * spreads these into one table, and Turbulence_Stir reads that table for both axes. Nothing is
 * kept between calls.
 */
#include "render/level/turbulence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tesmar {
namespace {

/// The wave's own constant, a little short of two pi: textures were always stirred with it.
constexpr double kWaveTurn = 6.28318;
constexpr float kRangeScale = 0.05f;

/// `value` wrapped into 0 to n - 1.
int Wrap(int value, int n) { return ((value % n) + n) % n; }

}  // namespace

TurbulenceWave Turbulence_Wave(int width, double seconds, float speed, float range) {
    if (width < 2) return {0, 0};
    const double travelled = static_cast<double>(speed) * seconds * width;
    // Out of range, the cast to int64_t would be undefined, so the product is clamped first.
    const auto phase = static_cast<int64_t>(std::clamp(travelled, -9.0e15, 9.0e15));
    // Negative speeds give a negative remainder, hence the added width; 64 texels at range 1 give
    // an amplitude of 3.2, so shifts of 0 to 6.
    return {static_cast<int>(((phase % width) + width) % width), static_cast<float>(width) * range * kRangeScale};
}

void Turbulence_Offsets(int width, int height, TurbulenceWave wave, std::vector<int>& offsets) {
    offsets.clear();
    if (width < 2 || height < 2) return;
    offsets.resize(std::max(width, height));
    for (size_t i = 0; i < offsets.size(); ++i) {
        // The early return keeps width - 1 from being 0.
        const double angle = (static_cast<double>(i) + wave.phase) * kWaveTurn / (width - 1);
        offsets[i] = static_cast<int>((std::sin(angle) + 1) * wave.amplitude);
    }
}

void Turbulence_Stir(std::span<const uint16_t> source, int width, int height, std::span<const int> offsets,
                     uint8_t* out, int pitch) {
    if (width < 2 || height < 2 || source.size() < static_cast<size_t>(width) * height ||
        offsets.size() < static_cast<size_t>(std::max(width, height))) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const int from_x = Wrap(offsets[x] + y, width), from_y = Wrap(offsets[y] + x, height);
            const uint16_t texel = source[static_cast<size_t>(from_y) * width + from_x];
            std::memcpy(row + 2 * x, &texel, sizeof texel);
        }
    }
}

}  // namespace tesmar
