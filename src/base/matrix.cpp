// The matrix operations that are too large to inline.
#include "base/matrix.h"

namespace tesmar {
namespace {

double Cofactor(const Mat4& m, int row, int column) {
    // Taking the other rows and columns in rotation, rather than in order, does not change a 3x3 determinant.
    const auto at = [&](int i, int j) { return double{m.m[(row + i) % 4][(column + j) % 4]}; };
    const double minor = at(1, 1) * (at(2, 2) * at(3, 3) - at(2, 3) * at(3, 2)) -
                         at(1, 2) * (at(2, 1) * at(3, 3) - at(2, 3) * at(3, 1)) +
                         at(1, 3) * (at(2, 1) * at(3, 2) - at(2, 2) * at(3, 1));
    return (row + column) % 2 == 0 ? minor : -minor;
}

}  // namespace

Mat4 Mat4_Multiply(const Mat4& a, const Mat4& b) {
    Mat4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            for (int column = 0; column < 4; ++column) product.m[row][column] += a.m[row][k] * b.m[k][column];
        }
    }
    return product;
}

Mat4 Mat4_Transpose(const Mat4& m) {
    Mat4 transposed;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) transposed.m[row][column] = m.m[column][row];
    }
    return transposed;
}

std::optional<Mat4> Mat4_Inverse(const Mat4& m) {
    double determinant = 0;
    for (int column = 0; column < 4; ++column) determinant += m.m[0][column] * Cofactor(m, 0, column);
    if (determinant == 0) return std::nullopt;

    Mat4 inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            inverse.m[column][row] = static_cast<float>(Cofactor(m, row, column) / determinant);
        }
    }
    return inverse;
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
