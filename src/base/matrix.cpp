// The matrix operations that are too large to inline.
#include "base/matrix.h"

namespace tesmar {

Mat4 Mat4_Multiply(const Mat4& a, const Mat4& b) {
    Mat4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            for (int column = 0; column < 4; ++column) product.m[row][column] += a.m[row][k] * b.m[k][column];
        }
    }
    return product;
}

Mat4 Mat_RotationAxis(Vec3 axis, float radians) {
    const double half = radians / 2.0;
    const auto [x, y, z] = Vec_NormalizeUnit(axis) * static_cast<float>(std::sin(half));
    const auto w = static_cast<float>(std::cos(half));
    return Mat4_FromRotation({{{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                               {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                               {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}}});
}

Vec3 Vec_RotateAxis(Vec3 v, Vec3 axis, float radians) {
    return Mat4_TransformNormal(v, Mat_RotationAxis(axis, radians));
}

}  // namespace tesmar
