// Rotation matrices and 4x4 transforms. Vectors are rows, as in Direct3D: v' = v M, and A x B applies A first.
#pragma once

#include <optional>

#include "base/vec.h"

namespace tesmar {

/// A rotation, row by row. Built from angles, its rows are the forward, left and up directions.
struct Mat3 {
    Vec3 row[3];

    constexpr Vec3& operator[](int i) { return row[i]; }
    constexpr const Vec3& operator[](int i) const { return row[i]; }
    bool operator==(const Mat3&) const = default;
};

/// A transform with the layout of D3DMATRIX: row by row, the translation in row 3.
struct Mat4 {
    float m[4][4];
    bool operator==(const Mat4&) const = default;
};
static_assert(sizeof(Mat3) == 36 && sizeof(Mat4) == 64);

/// The rotation that does nothing.
constexpr Mat3 Mat_Identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

/// Rotates `v` by the matrix: from an object's own axes into the world's.
constexpr Vec3 Vec_MulMat(Vec3 v, const Mat3& m) { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

/// Rotates `v` by the transposed matrix: from the world's axes into an object's own.
constexpr Vec3 Mat_MulVec(Vec3 v, const Mat3& m) { return {Vec_Dot(m[0], v), Vec_Dot(m[1], v), Vec_Dot(m[2], v)}; }

/// The product a x b.
constexpr Mat3 Mat_Multiply(const Mat3& a, const Mat3& b) {
    return {{Vec_MulMat(a[0], b), Vec_MulMat(a[1], b), Vec_MulMat(a[2], b)}};
}

/// The transpose, which for a rotation is its inverse.
constexpr Mat3 Mat_Transpose(const Mat3& m) {
    return {{{m[0].x, m[1].x, m[2].x}, {m[0].y, m[1].y, m[2].y}, {m[0].z, m[1].z, m[2].z}}};
}

/// The same rotation between engine axes and Direct3D axes, in either direction.
constexpr Mat3 Mat_SwapYZ(const Mat3& m) { return {{Vec_SwapYZ(m[0]), Vec_SwapYZ(m[2]), Vec_SwapYZ(m[1])}}; }

/// A world direction as (right, up, forward) of a camera with the rotation `camera`.
constexpr Vec3 Vec_ToViewAxes(Vec3 v, const Mat3& camera) {
    return {-Vec_Dot(camera[1], v), Vec_Dot(camera[2], v), Vec_Dot(camera[0], v)};
}

/// The inverse of Vec_ToViewAxes.
constexpr Vec3 Vec_FromViewAxes(Vec3 v, const Mat3& camera) { return Vec_MulMat({v.z, -v.x, v.y}, camera); }

/// The transform that does nothing.
constexpr Mat4 Mat4_Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

/// The transform that rotates by `r` and then moves by `t`.
constexpr Mat4 Mat4_FromRotation(const Mat3& r, Vec3 t = {}) {
    return {
        {{r[0].x, r[0].y, r[0].z, 0}, {r[1].x, r[1].y, r[1].z, 0}, {r[2].x, r[2].y, r[2].z, 0}, {t.x, t.y, t.z, 1}}};
}

/// The first three elements of a row; row 3 is the translation.
constexpr Vec3 Mat4_Row(const Mat4& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

/// The upper-left 3x3 part.
constexpr Mat3 Mat_From4x4(const Mat4& m) { return {{Mat4_Row(m, 0), Mat4_Row(m, 1), Mat4_Row(m, 2)}}; }

/// The rotation of a transform in Direct3D axes, in engine axes.
constexpr Mat3 Mat_FromD3D(const Mat4& m) { return Mat_SwapYZ(Mat_From4x4(m)); }

/// A direction transformed: no translation.
constexpr Vec3 Mat4_TransformNormal(Vec3 v, const Mat4& m) { return Vec_MulMat(v, Mat_From4x4(m)); }

/// A point transformed by an affine transform: no division by w.
constexpr Vec3 Mat4_TransformPoint(Vec3 v, const Mat4& m) { return Mat4_TransformNormal(v, m) + Mat4_Row(m, 3); }

/// The product a x b.
Mat4 Mat4_Multiply(const Mat4& a, const Mat4& b);

/// The transpose.
Mat4 Mat4_Transpose(const Mat4& m);

/// The inverse, if there is one.
std::optional<Mat4> Mat4_Inverse(const Mat4& m);

/// The rotation about `axis`, which need not have length 1, by an angle in radians.
Mat4 Mat_RotationAxis(Vec3 axis, float radians);

/// The direction `v` rotated about `axis` by an angle in radians.
Vec3 Vec_RotateAxis(Vec3 v, Vec3 axis, float radians);

}  // namespace tesmar
