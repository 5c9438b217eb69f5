/*
 * Compares vectors by their distance and draws random numbers, points and rotations for the
 * geometry tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <random>

#include "base/angle.h"

namespace tesmar {

inline testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    // A NaN in either vector makes this comparison false and so counts as a failure.
    if (Vec_Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

/// The same random shapes in every run.
class Dice {
public:
    float Between(float low, float high) { return std::uniform_real_distribution(low, high)(engine_); }
    Vec3 Point(float low, float high) { return {Between(low, high), Between(low, high), Between(low, high)}; }
    Mat3 Rotation() { return Mat_FromAngle(Euler{Between(0, 360), Between(-90, 90), Between(0, 360)}); }

private:
    // The default seed is fixed, so adding or reordering draws changes all later shapes of a test.
    std::mt19937 engine_;
};

}  // namespace tesmar
