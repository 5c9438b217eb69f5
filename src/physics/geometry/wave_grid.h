// The height field of a water surface, and the step of the wave equation that moves it.
//
// Each update convolves the heights with a 13 × 13 kernel that stands for the vertical derivative of the surface; a
// height then follows from its last two values, the damping and that term. The kernel depends only on the distance
// between two points, so its 169 weights take 28 values, and the sum adds the points of one weight before it
// multiplies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tesmar {

/// How far the kernel reaches from its centre, in grid points.
inline constexpr int kWaveReach = 6;

/// The kernel's weight for an offset of dx columns and dy rows, each at most 6 in size.
float Wave_Kernel(int dx, int dy);

struct WaveCell {
    int32_t column, row;
    float amount;  ///< A height to add, or for an obstruction the fraction of the height that it takes away.
};

class WaveGrid {
public:
    WaveGrid() = default;
    WaveGrid(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const float> Heights() const { return heights_; }
    std::span<const float> Convolved() const { return convolved_; }

    /// Whether the cell lies on the grid.
    bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < width_ && row < height_; }

    /// Sets every height, old height and convolution to 0.
    void Clear();

    /// Applies the kernel to the heights. True if a value has changed by more than 0.001.
    bool Convolve();

    /// One step of the equation over a time t, with the damping and the speed as the surface keeps them; then adds
    /// the disturbances and applies the obstructions. Cells outside the grid are left out.
    void Advance(float t, float damping, float speed, std::span<const WaveCell> disturbances,
                 std::span<const WaveCell> obstructions);

private:
    int width_ = 0, height_ = 0;
    std::vector<float> heights_, previous_, convolved_;
    std::vector<float> work_;  ///< Thirteen rows of heights, each inside a border of zeros.
};

}  // namespace tesmar
