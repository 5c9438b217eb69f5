// Axes, handedness and the order of rotations: what every other layer takes for granted.
#include <gtest/gtest.h>

#include "base/angle.h"

namespace tesmar {
namespace {

// Allows for rounding, and prints the vector it got when the check fails.
testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
    if (Vec_Distance(actual, expected) < 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << actual.x << ", " << actual.y << ", " << actual.z;
}

// A step is 360/65536 of a degree, and fractions of a step are dropped: 190 is 34588.44 steps, cut
// to 34588, which as a signed 16-bit number is -30948, or -170.0024 degrees. For the same reason
// 180 becomes -180.
TEST(Angle, NormalizesThroughSixteenBits) {
    const float cases[][2] = {{190, -170.00244140625f},
                              {-190, 170.00244140625f},
                              {180, -180},
                              {-180, -180},
                              {720.5f, 0.4998779296875f},
                              {0.001f, 0}};
    for (const auto& row : cases) EXPECT_EQ(Ang_Normalize(row[0]), row[1]) << row[0];
}

TEST(Angle, OfADirection) {
    EXPECT_EQ(Ang_PanOfVec({0, -1, 0}), 270);
    EXPECT_EQ(Ang_PanOfVec({-1, 0, 0}), 180);
    EXPECT_EQ(Ang_PanOfVec({1, 1, 0}), 45);
    // Slightly longer than the length given, as rounding may leave it, the vector still points
    // straight up.
    EXPECT_EQ(Ang_TiltOfVec({0, 0, 1.0001f}, 1), 90);

    float pan = 7, tilt = 7;
    // A vector too short to have a direction leaves both angles as they were.
    EXPECT_FALSE(Ang_FromVec(pan, tilt, {0, 0.0005f, 0}));
    EXPECT_EQ(pan, 7);
    EXPECT_TRUE(Ang_FromVec(pan, tilt, Ang_ToVec(-120, 25) * 50));
    // The tolerance leaves room for one 16-bit step, about 0.0055 degrees.
    EXPECT_NEAR(pan, -120, 0.006);
    EXPECT_NEAR(tilt, 25, 0.001);
}

TEST(Matrix, PanTurnsLeftTiltUpAndRollToTheRight) {
    EXPECT_EQ(Mat_FromAngle(Euler{}), Mat_Identity());
    // Row 0 is where the x axis, forward, ends up, and row 2 the z axis, up. Positive y is left,
    // so a roll to the right takes up to -y.
    EXPECT_TRUE(Near(Mat_FromAngle(Euler{90, 0, 0})[0], {0, 1, 0}));
    EXPECT_TRUE(Near(Mat_FromAngle(Euler{0, 90, 0})[0], {0, 0, 1}));
    EXPECT_TRUE(Near(Mat_FromAngle(Euler{0, 0, 90})[2], {0, -1, 0}));
}

TEST(Matrix, AnglesApplyRollThenTiltThenPanAndComeBack) {
    const Mat3 whole = Mat_FromAngle(Euler{30, 20, 10});
    // Vectors are rows, multiplied from the left, so the leftmost matrix acts first.
    const Mat3 steps = Mat_Multiply(Mat_Multiply(Mat_FromAngle(Euler{0, 0, 10}), Mat_FromAngle(Euler{0, 20, 0})),
                                    Mat_FromAngle(Euler{30, 0, 0}));
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(Near(whole[row], steps[row]));
    const Euler back = Ang_FromMatrix(whole);
    EXPECT_TRUE(Near({back.pan, back.tilt, back.roll}, {30, 20, 10}));
    // Mat_MulVec undoes Vec_MulMat, as the transpose of a rotation is its inverse.
    EXPECT_TRUE(Near(Mat_MulVec(Vec_MulMat({1, 2, 3}, whole), whole), {1, 2, 3}));
}

TEST(Matrix, ChangesOfAxes) {
    // The vars are 1024ths, and y and z change places.
    EXPECT_EQ(Vec_VarToD3D({1024, 2048, 3072}), (Vec3{1, 3, 2}));
    const Mat3 turn = Mat_FromAngle(Euler{30, 20, 10});
    EXPECT_TRUE(Near(Vec_MulMat({1, 3, 2}, Mat_SwapYZ(turn)), Vec_SwapYZ(Vec_MulMat({1, 2, 3}, turn))));
    // View axes are right, up and forward; since y is left, a y of 2 becomes -2.
    EXPECT_TRUE(Near(Vec_ToViewAxes({1, 2, 3}, Mat_Identity()), {-2, 3, 1}));
    EXPECT_TRUE(Near(Vec_FromViewAxes(Vec_ToViewAxes({1, 2, 3}, turn), turn), {1, 2, 3}));
}

TEST(Matrix, RotatesAboutAnAxisOfAnyLength) {
    EXPECT_TRUE(Near(Vec_RotateAxis({1, 0, 0}, {0, 0, 5}, 90 * kDegToRad), {0, 1, 0}));
    // A third of a turn about the diagonal moves x to y, y to z and z to x.
    EXPECT_TRUE(Near(Vec_RotateAxis({1, 2, 3}, {1, 1, 1}, 120 * kDegToRad), {3, 1, 2}));
}

TEST(Matrix, InvertsAProjectiveTransform) {
    const Mat4 m = {{{2, 1, 0, 3}, {-1, 4, 2, 1}, {5, 0, 1, -2}, {7, 3, -6, 1}}};
    const Mat4 product = Mat4_Multiply(m, Mat4_Inverse(m).value());
    // Every fifth of the 16 elements lies on the diagonal and must be 1, the others 0.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i / 4][i % 4], i % 5 == 0, 1e-5) << i;
    // The second row is twice the first, so there is no inverse.
    EXPECT_FALSE(Mat4_Inverse({{{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}}}));
}

TEST(Vec, AWayEndsWhereAScriptVectorCanHoldIt) {
    EXPECT_EQ(Vec_WayWithinVarRange({0, 0, 0}, {1e6f, -1e6f, 5}), (Vec3{1e6f, -1e6f, 5}));
    // Cut short in its own direction, at the first side of the range that it reaches.
    struct Case {
        Vec3 from, way, cut;
    };
    // A var ends at 2097152, which leaves 97152 from 2e6. The first way is therefore scaled by
    // 0.048576 on both axes, and its y becomes -48576.
    const Case cases[] = {{{2e6f, 0, 0}, {2e6f, -1e6f, 0}, {97152, -48576, 0}},
                          {{0, -2e6f, 0}, {0, -4e6f, 4e6f}, {0, -97152, 97152}}};
    for (const auto& [from, way, cut] : cases) {
        const Vec3 kept = Vec_WayWithinVarRange(from, way);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(kept[axis], cut[axis], 0.01f) << axis;
    }
    // At the border a way that leads out is cut to nothing, including the part along y that would
    // have fitted.
    EXPECT_EQ(Vec_WayWithinVarRange({2097152, 0, 0}, {5, 5, 0}), (Vec3{}));
}

TEST(Box, TouchingAPlaneCountsAsInFront) {
    const Box box = {{0, 0, 0}, {2, 2, 2}};
    EXPECT_EQ(Box_PlaneSide(box, {{1, 0, 0}, 0}), kPlaneFront);
    // Only touching from the front counts as in front: here the box reaches the plane from behind,
    // and the answer is both.
    EXPECT_EQ(Box_PlaneSide(box, {{1, 0, 0}, 2}), kPlaneBoth);
    // Over the corners 0.6x - 0.8y runs from -1.6 to 1.2, so a plane at 1 cuts the box and one at
    // 1.3 has all of it behind.
    EXPECT_EQ(Box_PlaneSide(box, {{0.6f, -0.8f, 0}, 1}), kPlaneBoth);
    EXPECT_EQ(Box_PlaneSide(box, {{0.6f, -0.8f, 0}, 1.3f}), kPlaneBehind);
}

}  // namespace
}  // namespace tesmar
