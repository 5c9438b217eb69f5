// Script functions on matrices of 4 x 4 floats, in Direct3D's axes.
#include "generated/api/matrices.h"

#include <cstring>

#include "api/arguments.h"
#include "base/angle.h"

namespace tesmar::api {
namespace {

Mat4 Load(const float* elements) {
    Mat4 matrix;
    std::memcpy(&matrix, elements, sizeof matrix);
    return matrix;
}

float* Store(float* elements, const Mat4& matrix) {
    return static_cast<float*>(std::memcpy(elements, &matrix, sizeof matrix));
}

}  // namespace

float* mat_identity(float* matrix) { return ValidPointers(matrix) ? Store(matrix, Mat4_Identity()) : nullptr; }

float* mat_set(float* target, const float* source) {
    return ValidPointers(target, source) ? Store(target, Load(source)) : nullptr;
}

float* mat_multiply(float* target, const float* other) {
    return ValidPointers(target, other) ? Store(target, Mat4_Multiply(Load(target), Load(other))) : nullptr;
}

float* mat_transpose(float* target, const float* source) {
    return ValidPointers(target, source) ? Store(target, Mat4_Transpose(Load(source))) : nullptr;
}

float* mat_inverse(float* target, const float* source) {
    if (!ValidPointers(target, source)) return nullptr;
    const auto inverse = Mat4_Inverse(Load(source));
    return inverse ? Store(target, *inverse) : nullptr;
}

float* mat_scale(float* matrix, var x, var y, var z) {
    if (!ValidPointers(matrix)) return nullptr;
    const Vec3 scale = Vec_VarToD3D({x, y, z});
    const Mat4 scaling = Mat4_FromRotation({{{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}}});
    return Store(matrix, Mat4_Multiply(Load(matrix), scaling));
}

ANGLE* ang_for_matrix(ANGLE* angles, const float* matrix) {
    if (!ValidPointers(angles, matrix)) return nullptr;
    *angles = Ang_FloatToVar(Ang_FromMatrix(Mat_FromD3D(Load(matrix))));
    return angles;
}

ANGLE* ang_to_matrix(ANGLE* angles, float* matrix) {
    if (!ValidPointers(angles, matrix)) return nullptr;
    Store(matrix, Mat4_FromRotation(Mat_SwapYZ(Mat_FromAngle(*angles))));
    return angles;
}

}  // namespace tesmar::api
