// Angles to directions and matrices, and back. The trigonometry runs in double precision and is rounded once.
#include "base/angle.h"

namespace tesmar {
namespace {

constexpr float kShortestDirection = 0.001f;

float Atan2Deg(double y, double x) { return static_cast<float>(std::atan2(y, x) * kRadToDeg); }

// The turn `first` is applied before `second`. The result passes through script angles, so it is
// truncated toward zero.
ANGLE Combined(const ANGLE& first, const ANGLE& second) {
    return Ang_FloatToVar(Ang_FromMatrix(Mat_Multiply(Mat_FromAngle(first), Mat_FromAngle(second))));
}

}  // namespace

float Math_SinDeg(float degrees) {
    return degrees == 0 ? 0 : static_cast<float>(std::sin(double{degrees} * kDegToRad));
}

// kDegToRad is a rounded float, so 90 degrees gives about 1.2e-8 here rather than 0.
float Math_CosDeg(float degrees) {
    return degrees == 0 ? 1 : static_cast<float>(std::cos(double{degrees} * kDegToRad));
}

Vec3 Ang_ToVec(float pan, float tilt) {
    const float level = Math_CosDeg(tilt);
    return {Math_CosDeg(pan) * level, Math_SinDeg(pan) * level, Math_SinDeg(tilt)};
}

// The axis cases skip Ang_Normalize, which would turn 270 into about -90. Straight along -y is
// therefore 270, while a direction just beside it is near -90.
float Ang_PanOfVec(Vec3 v) {
    if (v.x == 0) return v.y > 0 ? 90 : 270;
    if (v.y == 0) return v.x > 0 ? 0 : 180;
    return Ang_Normalize(Atan2Deg(v.y, v.x));
}

float Ang_TiltOfVec(Vec3 v, float length) {
    if (v.z == 0 || length == 0) return 0;
    // A length rounded to single precision can come out below |z|.
    return static_cast<float>(std::asin(std::clamp(double{v.z} / length, -1.0, 1.0)) * kRadToDeg);
}

bool Ang_FromVec(float& pan, float& tilt, Vec3 v) {
    const float length = Vec_Length(v);
    // The negated test also refuses a NaN length.
    if (!(length > kShortestDirection)) return false;
    pan = Ang_PanOfVec(v);
    tilt = Ang_TiltOfVec(v, length);
    return true;
}

Mat3 Mat_FromAngle(Euler angles) {
    const float sp = Math_SinDeg(angles.pan), cp = Math_CosDeg(angles.pan);
    const float st = Math_SinDeg(angles.tilt), ct = Math_CosDeg(angles.tilt);
    const float sr = Math_SinDeg(angles.roll), cr = Math_CosDeg(angles.roll);
    return {{{ct * cp, ct * sp, st},
             {-sr * st * cp - cr * sp, cr * cp - sr * st * sp, sr * ct},
             {sr * sp - cr * st * cp, -cr * st * sp - sr * cp, cr * ct}}};
}

Euler Ang_FromMatrix(const Mat3& m) {
    // This is the cosine of the tilt without its sign, which keeps the tilt between -90 and 90. A
    // tilt of 120 alone comes back as 60 with half a turn of both pan and roll, the same rotation.
    const double level = std::sqrt(double{m[0].x} * m[0].x + double{m[0].y} * m[0].y);
    return {Atan2Deg(m[0].y, m[0].x), Atan2Deg(m[0].z, level), Atan2Deg(m[1].z, m[2].z)};
}

VECTOR Vec_Rotate(const VECTOR& v, const ANGLE& angles) {
    return Vec_FloatToVar(Vec_MulMat(Vec_VarToFloat(v), Mat_FromAngle(angles)));
}

// The matrix rows are perpendicular unit vectors, so multiplying from the other side applies the
// transpose, which is the inverse.
VECTOR Vec_RotateBack(const VECTOR& v, const ANGLE& angles) {
    return Vec_FloatToVar(Mat_MulVec(Vec_VarToFloat(v), Mat_FromAngle(angles)));
}

// A zero turn skips the matrices, which could truncate the angles or yield others for the same
// rotation.
ANGLE Ang_Rotate(const ANGLE& angles, const ANGLE& by) { return by == ANGLE{} ? angles : Combined(by, angles); }

ANGLE Ang_Add(const ANGLE& angles, const ANGLE& by) { return by == ANGLE{} ? angles : Combined(angles, by); }

}  // namespace tesmar
