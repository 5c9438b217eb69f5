/*
 * Checks the wave surface against values worked out independently: the kernel against a slow
 * numeric sum, the convolution against the kernel, and a height against the update done by hand.
 * Advance puts disturbances and obstructions into the heights and steps them, and Convolve then
 * spreads them. Tests that pass a time of 0 see just the cells they put in.
 */
#include "physics/geometry/wave_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tesmar {
namespace {

/// J0 by its integral, (1/π) ∫ cos(x sin θ) dθ over [0, π].
double BesselJ0(double x) {
    constexpr int kSteps = 300;
    double sum = 0;
    // Samples the midpoints of 300 equal strips. The strip width pi / 300 and the factor 1 / pi
    // leave a plain mean.
    for (int i = 0; i < kSteps; ++i) sum += std::cos(x * std::sin((i + 0.5) * std::numbers::pi / kSteps));
    return sum / kSteps;
}

double KernelSum(double r) {
    double sum = 0;
    for (int n = 1; n <= 10000; ++n) {
        // q runs from 0.001 to 10. The step width is left out of the sum, since it cancels in the
        // division by the sum for r = 0.
        const double q = 0.001 * n;
        sum += q * q * std::exp(-q * q) * BesselJ0(q * r);
    }
    return sum;
}

TEST(WaveGrid, TheKernelFollowsItsFormula) {
    const double at_zero = KernelSum(0);
    for (auto [dx, dy] : {std::pair{1, 0}, {2, 2}, {3, 1}, {6, 6}}) {
        EXPECT_NEAR(Wave_Kernel(dx, dy), KernelSum(std::hypot(dx, dy)) / at_zero, 2e-5) << dx << "," << dy;
        EXPECT_EQ(Wave_Kernel(dx, dy), Wave_Kernel(-dy, dx));
    }
}

TEST(WaveGrid, TheConvolutionSumsEveryWeightOnce) {
    WaveGrid grid(20, 20);
    const WaveCell one[] = {{10, 10, 1}};
    grid.Advance(0, 0, 0, one, {});
    EXPECT_TRUE(grid.Convolve());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool reached = std::abs(x - 10) <= kWaveReach && std::abs(y - 10) <= kWaveReach;
            const float expected = reached ? Wave_Kernel(x - 10, y - 10) : 0;
            EXPECT_FLOAT_EQ(grid.Convolved()[y * 20 + x], expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(grid.Convolve()) << "nothing has changed since";
}

TEST(WaveGrid, CellsOffTheGridAreLeftOutAndObstructionsHoldTheSurface) {
    WaveGrid grid(4, 3);
    const WaveCell disturbances[] = {{-1, -1, 1}, {4, 0, 1}, {1, 1, 1}, {2, 2, 0.5f}};
    const WaveCell obstructions[] = {{2, 2, 1}, {9, 9, 1}};
    grid.Advance(0, 0, 0, disturbances, obstructions);
    // The sum catches a stray cell: (4, 0) without a bounds check would be index 4, the cell (0,
    // 1). At (2, 2) the obstruction of 1 takes away the 0.5.
    float total = 0;
    for (float h : grid.Heights()) total += h;
    EXPECT_FLOAT_EQ(total, 1);
    EXPECT_FLOAT_EQ(grid.Heights()[1 * 4 + 1], 1);
}

TEST(WaveGrid, AHeightFollowsItsLastTwoValues) {
    WaveGrid grid(1, 1);
    const WaveCell lift[] = {{0, 0, 1}};
    grid.Advance(0.5f, 0, 0, lift, {});
    grid.Advance(0.5f, 2, 0, {}, {});
    // a = 1, k = 1/2: ((2 - 1) 1 - 0) / 2.
    EXPECT_FLOAT_EQ(grid.Heights()[0], 0.5f);
}

}  // namespace
}  // namespace tesmar
