// Script functions on vectors and angles. Each reads all its arguments before it writes, since a script may pass the
// same vector twice. Sums and products stay in fixed point; lengths and rotations go through floats.
#include "generated/api/vectors.h"

#include <array>

#include "api/arguments.h"
#include "api/motion.h"
#include "base/angle.h"
#include "core/objects/engine_vars.h"

namespace tesmar::api {
namespace {

constexpr float kShortestVector = 0.001f;

VECTOR* Temporary() {
    static std::array<VECTOR, 64> ring;
    static size_t next = 0;
    return &ring[next++ % ring.size()];
}

template <class T>
T* Store(T* target, const T& value) {
    *target = value;
    return target;
}

VECTOR* Store(VECTOR* target, Vec3 value) { return Store(target, Vec_FloatToVar(value)); }

Vec3 Floats(const VECTOR* v) { return Vec_VarToFloat(*v); }

VECTOR Product(const VECTOR& a, const VECTOR& b) { return {Var_Mul(a.x, b.x), Var_Mul(a.y, b.y), Var_Mul(a.z, b.z)}; }

VECTOR* Rotate(VECTOR* target, const ANGLE* angles, VECTOR (*rotate)(const VECTOR&, const ANGLE&)) {
    if (!ValidPointers(target, angles)) return nullptr;
    *target = rotate(*target, *angles);
    ev::result = kVarOne;
    return target;
}

}  // namespace

VECTOR* vector(var x, var y, var z) { return Store(Temporary(), VECTOR{x, y, z}); }

VECTOR* _vec(float x, float y, float z) { return Store(Temporary(), Vec3{x, y, z}); }

VECTOR* vec_set(VECTOR* target, const VECTOR* source) {
    return ValidPointers(target, source) ? Store(target, VECTOR(*source)) : nullptr;
}

VECTOR* vec_fill(VECTOR* target, var value) {
    return ValidPointers(target) ? Store(target, VECTOR{value, value, value}) : nullptr;
}

VECTOR* vec_add(VECTOR* target, const VECTOR* other) {
    return ValidPointers(target, other) ? Store(target, *target + *other) : nullptr;
}

VECTOR* vec_sub(VECTOR* target, const VECTOR* other) {
    return ValidPointers(target, other) ? Store(target, *target - *other) : nullptr;
}

VECTOR* vec_diff(VECTOR* target, const VECTOR* a, const VECTOR* b) {
    if (!ValidOrNull(target) || !ValidPointers(a, b)) return nullptr;
    return Store(target ? target : Temporary(), *a - *b);
}

VECTOR* vec_lerp(VECTOR* target, const VECTOR* a, const VECTOR* b, var factor) {
    if (!ValidOrNull(target) || !ValidPointers(a, b)) return nullptr;
    return Store(target ? target : Temporary(),
                 VECTOR{Var_Lerp(a->x, b->x, factor), Var_Lerp(a->y, b->y, factor), Var_Lerp(a->z, b->z, factor)});
}

VECTOR* vec_inverse(VECTOR* target) { return ValidPointers(target) ? Store(target, VECTOR{} - *target) : nullptr; }

VECTOR* vec_scale(VECTOR* target, var factor) {
    return ValidPointers(target) ? Store(target, Product(*target, {factor, factor, factor})) : nullptr;
}

VECTOR* vec_mul(VECTOR* target, const VECTOR* factors) {
    return ValidPointers(target, factors) ? Store(target, Product(*target, *factors)) : nullptr;
}

VECTOR* vec_cross(VECTOR* target, const VECTOR* a, const VECTOR* b) {
    if (!ValidPointers(target, a, b)) return nullptr;
    return Store(target,
                 Product({a->y, a->z, a->x}, {b->z, b->x, b->y}) - Product({a->z, a->x, a->y}, {b->y, b->z, b->x}));
}

var vec_dot(const VECTOR* a, const VECTOR* b) {
    return ValidPointers(a, b) ? Var_FromFloat(Vec_Dot(Floats(a), Floats(b))) : 0;
}

var vec_length(const VECTOR* v) { return ValidPointers(v) ? Var_FromFloat(Vec_Length(Floats(v))) : 0; }

var vec_dist(const VECTOR* a, const VECTOR* b) {
    return ValidPointers(a, b) ? Var_FromFloat(Vec_Distance(Floats(a), Floats(b))) : 0;
}

VECTOR* vec_normalize(VECTOR* target, var length) {
    if (!ValidPointers(target)) return nullptr;
    const Vec3 v = Floats(target);
    const float old_length = Vec_Length(v);
    // Dividing first gives a vector along an axis exactly the length that was asked for.
    return old_length > kShortestVector ? Store(target, v / old_length * Var_ToFloat(length)) : nullptr;
}

VECTOR* vec_bounce(VECTOR* target, const VECTOR* surface_normal) {
    if (!ValidPointers(target, surface_normal)) return nullptr;
    return Store(target, Vec_Reflect(Floats(target), Floats(surface_normal)));
}

VECTOR* vec_accelerate(VECTOR* distance, VECTOR* speed, const VECTOR* acceleration, var friction) {
    if (!ValidPointers(distance, speed, acceleration)) return nullptr;
    return Store(distance, VECTOR{Motion_Accelerate(speed->x, acceleration->x, friction),
                                  Motion_Accelerate(speed->y, acceleration->y, friction),
                                  Motion_Accelerate(speed->z, acceleration->z, friction)});
}

var vec_to_angle(ANGLE* angles, const VECTOR* direction) {
    if (!ValidPointers(angles, direction)) return 0;
    const Vec3 v = Floats(direction);
    float pan, tilt;
    if (!Ang_FromVec(pan, tilt, v)) return 0;
    angles->pan = Var_FromFloat(pan);
    angles->tilt = Var_FromFloat(tilt);
    return Var_FromFloat(Vec_Length(v));
}

VECTOR* vec_for_angle(VECTOR* direction, const ANGLE* angles) {
    if (!ValidPointers(direction, angles)) return nullptr;
    return Store(direction, Ang_ToVec(Var_ToFloat(angles->pan), Var_ToFloat(angles->tilt)));
}

VECTOR* vec_rotate(VECTOR* target, const ANGLE* angles) { return Rotate(target, angles, Vec_Rotate); }

VECTOR* vec_rotateback(VECTOR* target, const ANGLE* angles) { return Rotate(target, angles, Vec_RotateBack); }

VECTOR* vec_rotateaxis(VECTOR* target, const VECTOR* axis, var radians) {
    if (!ValidPointers(target, axis)) return nullptr;
    return Store(target, Vec_RotateAxis(Floats(target), Floats(axis), Var_ToFloat(radians)));
}

ANGLE* ang_rotate(ANGLE* angles, const ANGLE* rotation) {
    return ValidPointers(angles, rotation) ? Store(angles, Ang_Rotate(*angles, *rotation)) : nullptr;
}

ANGLE* ang_add(ANGLE* angles, const ANGLE* rotation) {
    return ValidPointers(angles, rotation) ? Store(angles, Ang_Add(*angles, *rotation)) : nullptr;
}

ANGLE* ang_diff(ANGLE* rotation, const ANGLE* a, const ANGLE* b) {
    if (!ValidPointers(rotation, a, b)) return nullptr;
    const Mat3 difference = Mat_Multiply(Mat_Transpose(Mat_FromAngle(*b)), Mat_FromAngle(*a));
    return Store(rotation, Ang_FloatToVar(Ang_FromMatrix(difference)));
}

ANGLE* ang_for_axis(ANGLE* angles, const VECTOR* axis, var radians) {
    if (!ValidPointers(angles, axis)) return nullptr;
    return Store(angles, Ang_FloatToVar(Ang_FromMatrix4(Mat_RotationAxis(Floats(axis), Var_ToFloat(radians)))));
}

}  // namespace tesmar::api
