/*
 * Checks which vectors Vec3_IsValidNormal accepts, one row for each case.
 */
#include "collision/geometry/surface_hit.h"

#include <gtest/gtest.h>

#include <limits>

namespace tesmar {
namespace {

TEST(ValidNormal, TakesOnlyFiniteNonZeroVectorsWithinTheUnitCube) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    // 5e-5 counts as zero, and -1.01 is just past the cube. NaN stands beside ordinary components
    // because comparisons with it are false, so a check written as a rejection of large values
    // would let it through.
    const struct {
        Vec3 v;
        bool valid;
    } cases[] = {
        {{0, 0, 1}, true},     {{0.6f, -0.8f, 0}, true},    {{0, 0, 0}, false},         {{0, 0, 5e-5f}, false},
        {{1.5f, 0, 0}, false}, {{0, -1.01f, 0}, false},     {{kInfinity, 0, 0}, false}, {{0, 0, -kInfinity}, false},
        {{kNan, 0, 1}, false}, {{0.5f, kNan, 0.5f}, false},
    };
    for (const auto& [v, valid] : cases) {
        EXPECT_EQ(Vec3_IsValidNormal(v), valid) << v.x << " " << v.y << " " << v.z;
    }
}

}  // namespace
}  // namespace tesmar
