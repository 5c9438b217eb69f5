// Single-precision vectors, planes and boxes, and the conversions from and to the scripts' fixed-point vectors.
//
// The engine's axes are x forward, y left, z up. Direct3D has y up, so a vector on its way to the renderer has y and z
// exchanged; that exchange is the only reordering between the two.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// Three floats with the layout of D3DVECTOR. Trivial, so it may stand in file records and vertex formats.
struct Vec3 {
    float x, y, z;

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    bool operator==(const Vec3&) const = default;
};
static_assert(sizeof(Vec3) == 12);

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
constexpr Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
constexpr Vec3& operator*=(Vec3& v, float s) { return v = v * s; }
constexpr Vec3& operator/=(Vec3& v, float s) { return v = v / s; }

/// The dot product.
constexpr float Vec_Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// The cross product a x b.
constexpr Vec3 Vec_Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The product component by component.
constexpr Vec3 Vec_MulComponents(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

/// The smaller of each pair of components.
constexpr Vec3 Vec_Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }

/// The larger of each pair of components.
constexpr Vec3 Vec_Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

/// The point at fraction `f` of the way from `a` to `b`; exactly `a` at 0 and exactly `b` at 1.
constexpr Vec3 Vec_Lerp(Vec3 a, Vec3 b, float f) { return a * (1 - f) + b * f; }

/// `v` mirrored at a surface with the unit normal `normal`.
constexpr Vec3 Vec_Reflect(Vec3 v, Vec3 normal) { return v - normal * (2 * Vec_Dot(v, normal)); }

/// The length.
inline float Vec_Length(Vec3 v) { return std::sqrt(Vec_Dot(v, v)); }

/// The distance between two points.
inline float Vec_Distance(Vec3 a, Vec3 b) { return Vec_Length(a - b); }

/// Scales `v` to `length` and returns the length it had. A zero vector stays as it is.
inline float Vec_Normalize(Vec3& v, float length = 1) {
    const float old_length = Vec_Length(v);
    if (old_length != 0) v *= length / old_length;
    return old_length;
}

/// `v` scaled to length 1, or the zero vector.
inline Vec3 Vec_NormalizeUnit(Vec3 v) {
    Vec_Normalize(v);
    return v;
}

/// Engine axes to Direct3D axes, and back.
constexpr Vec3 Vec_SwapYZ(Vec3 v) { return {v.x, v.z, v.y}; }

/// A script vector as floats, in engine axes.
constexpr Vec3 Vec_VarToFloat(const VECTOR& v) { return {Var_ToFloat(v.x), Var_ToFloat(v.y), Var_ToFloat(v.z)}; }

/// Floats in engine axes as a script vector, each component truncated toward zero and held to the range.
constexpr VECTOR Vec_FloatToVar(Vec3 v) { return {Var_FromFloat(v.x), Var_FromFloat(v.y), Var_FromFloat(v.z)}; }

/// The part of `way` from `from` that ends where a script vector can still hold the position: all of it, or as much
/// of it, in the same direction, as reaches the edge of the range.
inline Vec3 Vec_WayWithinVarRange(Vec3 from, Vec3 way) {
    const double low = Var_ToDouble(kVarMin), high = Var_ToDouble(kVarMax);
    double share = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const double end = double{from[axis]} + way[axis];
        if (end > high) share = std::min(share, (high - from[axis]) / way[axis]);
        if (end < low) share = std::min(share, (low - from[axis]) / way[axis]);
    }
    return share < 1 ? way * static_cast<float>(std::max(share, 0.0)) : way;
}

/// A script vector as floats, in Direct3D axes.
constexpr Vec3 Vec_VarToD3D(const VECTOR& v) { return Vec_SwapYZ(Vec_VarToFloat(v)); }

/// Floats in Direct3D axes as a script vector, truncated toward zero.
constexpr VECTOR Vec_D3DToVar(Vec3 v) { return Vec_FloatToVar(Vec_SwapYZ(v)); }

/// The points p with normal . p = distance.
struct Plane {
    Vec3 normal;
    float distance;
};

/// How far `point` lies in front of the plane; negative behind it.
constexpr float Plane_Distance(const Plane& plane, Vec3 point) { return Vec_Dot(plane.normal, point) - plane.distance; }

/// An axis-aligned box.
struct Box {
    Vec3 min, max;
};

/// The largest distance of a face of the box from the origin.
inline float Box_Reach(const Box& box) {
    return std::max({-box.min.x, -box.min.y, -box.min.z, box.max.x, box.max.y, box.max.z});
}

/// How far a box about the origin, whose faces lie no further than `reach` from it, may reach when it is turned to any
/// angle: the reach times a cube's diagonal, a little over the root of 3.
inline float Reach_AtAnyAngle(float reach) { return reach * 1.733f; }
inline float Box_ReachAtAnyAngle(const Box& box) { return Reach_AtAnyAngle(Box_Reach(box)); }

/// A box that holds nothing, to be grown by Box_AddPoint.
inline constexpr Box kEmptyBox = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};

/// Grows the box to include the point.
constexpr void Box_AddPoint(Box& box, Vec3 point) { box = {Vec_Min(box.min, point), Vec_Max(box.max, point)}; }

/// Whether the boxes overlap or touch.
constexpr bool Box_Overlaps(const Box& a, const Box& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}

enum PlaneSide : int { kPlaneFront = 1, kPlaneBehind = 2, kPlaneBoth = kPlaneFront | kPlaneBehind };

/// The sides of the plane on which the box has points, as PlaneSide bits. The plane itself counts as its front.
constexpr int Box_PlaneSide(const Box& box, const Plane& plane) {
    Vec3 foremost = box.max;
    Vec3 hindmost = box.min;
    for (int axis = 0; axis < 3; ++axis) {
        if (plane.normal[axis] < 0) std::swap(foremost[axis], hindmost[axis]);
    }
    return (Vec_Dot(plane.normal, foremost) >= plane.distance ? kPlaneFront : 0) |
           (Vec_Dot(plane.normal, hindmost) < plane.distance ? kPlaneBehind : 0);
}

}  // namespace tesmar
