// The kernel is G(r) = Σ q² exp(-q²) J0(q r) over q = 0.001 n, n = 1 … 10000, divided by its value at r = 0; the table
// holds it for the offsets 0 to 6 in each direction.
#include "physics/geometry/wave_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tesmar {
namespace {

constexpr float kKernel[kWaveReach + 1][kWaveReach + 1] = {
    {1.000000f, 0.678277f, 0.156421f, -0.065327f, -0.064448f, -0.031433f, -0.014957f},
    {0.678277f, 0.444565f, 0.072258f, -0.073775f, -0.059965f, -0.029073f, -0.014159f},
    {0.156421f, 0.072258f, -0.049939f, -0.075938f, -0.047263f, -0.023277f, -0.012145f},
    {-0.065327f, -0.073775f, -0.075938f, -0.055537f, -0.031433f, -0.016790f, -0.009704f},
    {-0.064448f, -0.059965f, -0.047263f, -0.031433f, -0.019007f, -0.011578f, -0.007456f},
    {-0.031433f, -0.029073f, -0.023277f, -0.016790f, -0.011578f, -0.007999f, -0.005641f},
    {-0.014957f, -0.014159f, -0.012145f, -0.009704f, -0.007456f, -0.005641f, -0.004262f},
};

constexpr float kChangeThreshold = 0.001f;
// A wave dies away geometrically, and far from where it began its heights would sink through every power of ten to
// the bottom of the float range, where arithmetic leaves the fast path of the processor (and of an emulator, by far):
// a large grid then cost more per point than a small one. A millionth of a cell is nothing to see, and is made 0.
constexpr float kLeastHeight = 1e-6f;

}  // namespace

float Wave_Kernel(int dx, int dy) { return kKernel[std::abs(dy)][std::abs(dx)]; }

WaveGrid::WaveGrid(int width, int height)
    : width_(width),
      height_(height),
      heights_(size_t(width) * height),
      previous_(heights_.size()),
      convolved_(heights_.size()),
      work_(size_t(width + 2 * kWaveReach) * (2 * kWaveReach + 1)) {}

void WaveGrid::Clear() {
    std::ranges::fill(heights_, 0.0f);
    std::ranges::fill(previous_, 0.0f);
    std::ranges::fill(convolved_, 0.0f);
}

// The sum reads thirteen rows about each point. They are kept in a ring of padded rows, with zeros beside and beyond
// the grid, so that the inner loop tests no bounds and the rows stay in the cache however large the grid is.
bool WaveGrid::Convolve() {
    constexpr int kRows = 2 * kWaveReach + 1;
    const int stride = width_ + 2 * kWaveReach;
    const auto slot = [&](int y) { return &work_[size_t((y % kRows + kRows) % kRows) * stride]; };
    const auto load = [&](int y) {
        float* row = slot(y) + kWaveReach;
        if (y >= 0 && y < height_) {
            std::copy_n(&heights_[size_t(y) * width_], width_, row);
        } else {
            std::fill_n(row, width_, 0.0f);
        }
    };
    for (int y = -kWaveReach; y < kWaveReach; ++y) load(y);

    bool changed = false;
    for (int y = 0; y < height_; ++y) {
        load(y + kWaveReach);
        const float* rows[kRows];
        for (int dy = -kWaveReach; dy <= kWaveReach; ++dy) rows[dy + kWaveReach] = slot(y + dy) + kWaveReach;
        for (int x = 0; x < width_; ++x) {
            const auto at = [&](int dx, int dy) { return rows[dy + kWaveReach][x + dx]; };
            float sum = at(0, 0) * kKernel[0][0];
            // The points at one distance: four on the axes and on the diagonals, eight elsewhere.
            for (int d = 1; d <= kWaveReach; ++d) {
                sum += kKernel[0][d] * (at(d, 0) + at(-d, 0) + at(0, d) + at(0, -d));
                sum += kKernel[d][d] * (at(d, d) + at(-d, d) + at(d, -d) + at(-d, -d));
                for (int e = d + 1; e <= kWaveReach; ++e) {
                    sum += kKernel[d][e] * (at(e, d) + at(-e, d) + at(e, -d) + at(-e, -d) + at(d, e) + at(-d, e) +
                                            at(d, -e) + at(-d, -e));
                }
            }
            float& stored = convolved_[size_t(y) * width_ + x];
            if (std::fabs(stored - sum) > kChangeThreshold) changed = true;
            stored = sum;
        }
    }
    return changed;
}

void WaveGrid::Advance(float t, float damping, float speed, std::span<const WaveCell> disturbances,
                       std::span<const WaveCell> obstructions) {
    const float a = damping * t;
    const float k = 1 / (1 + a);
    const float g = speed * t * t;
    for (size_t i = 0; i < heights_.size(); ++i) {
        const float old = heights_[i];
        const float next = ((2 - a) * old - previous_[i] - g * convolved_[i]) * k;
        heights_[i] = std::fabs(next) < kLeastHeight ? 0.0f : next;
        previous_[i] = old;
    }
    for (const WaveCell& cell : disturbances) {
        if (Contains(cell.column, cell.row)) heights_[size_t(cell.row) * width_ + cell.column] += cell.amount;
    }
    for (const WaveCell& cell : obstructions) {
        if (Contains(cell.column, cell.row)) heights_[size_t(cell.row) * width_ + cell.column] *= 1 - cell.amount;
    }
}

}  // namespace tesmar
