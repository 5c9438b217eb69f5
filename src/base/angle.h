// Euler angles in degrees, and their conversions from and to directions and rotation matrices, all in engine axes.
#pragma once

#include "base/matrix.h"

namespace tesmar {

inline constexpr float kDegToRad = 0.01745329238474369f;
inline constexpr double kRadToDeg = 57.29577951308232;

/// An ANGLE as floats.
struct Euler {
    float pan, tilt, roll;
    bool operator==(const Euler&) const = default;
};

/// Script angles as floats.
constexpr Euler Ang_VarToFloat(const ANGLE& a) {
    return {Var_ToFloat(a.pan), Var_ToFloat(a.tilt), Var_ToFloat(a.roll)};
}

/// Float angles as script angles, truncated toward zero.
constexpr ANGLE Ang_FloatToVar(Euler a) { return {Var_FromFloat(a.pan), Var_FromFloat(a.tilt), Var_FromFloat(a.roll)}; }

/// An angle in steps of 1/65536 of a turn, truncated toward zero. Whole turns wrap away.
constexpr int16_t Ang_ToSteps(float degrees) { return static_cast<int16_t>(Int_Truncate(degrees * (65536.0 / 360.0))); }

/// The same angle in [-180, 180), truncated to a multiple of 360/65536 degrees.
constexpr float Ang_Normalize(float degrees) { return Ang_ToSteps(degrees) * (360.0f / 65536.0f); }

/// The sine of an angle in degrees.
float Math_SinDeg(float degrees);

/// The cosine of an angle in degrees.
float Math_CosDeg(float degrees);

/// The unit vector that points along `pan` and `tilt`.
Vec3 Ang_ToVec(float pan, float tilt);

/// The pan of a direction: exactly 0, 90, 180 or 270 on the axes (270 without a direction), else in [-180, 180).
float Ang_PanOfVec(Vec3 v);

/// The tilt of a direction whose length is known; 0 for a length of 0.
float Ang_TiltOfVec(Vec3 v, float length);

/// Sets `pan` and `tilt` to those of `v`. Leaves them, and returns false, unless `v` is longer than 0.001.
bool Ang_FromVec(float& pan, float& tilt, Vec3 v);

/// The rotation whose rows are the forward, left and up directions of an object turned by `angles`.
Mat3 Mat_FromAngle(Euler angles);

/// The same for script angles.
inline Mat3 Mat_FromAngle(const ANGLE& angles) { return Mat_FromAngle(Ang_VarToFloat(angles)); }

/// The inverse of Mat_FromAngle, with a tilt between -90 and 90.
Euler Ang_FromMatrix(const Mat3& m);

/// Ang_FromMatrix of the upper-left 3x3 part.
inline Euler Ang_FromMatrix4(const Mat4& m) { return Ang_FromMatrix(Mat_From4x4(m)); }

/// A script vector rotated by script angles.
VECTOR Vec_Rotate(const VECTOR& v, const ANGLE& angles);

/// The inverse of Vec_Rotate.
VECTOR Vec_RotateBack(const VECTOR& v, const ANGLE& angles);

/// The angles of an object that is turned by `by` about its own axes.
ANGLE Ang_Rotate(const ANGLE& angles, const ANGLE& by);

/// The angles of an object that is turned by `by` about the world's axes.
ANGLE Ang_Add(const ANGLE& angles, const ANGLE& by);

}  // namespace tesmar
