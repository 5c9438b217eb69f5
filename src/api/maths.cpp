// Script functions on single numbers. Arguments go through single precision and results are truncated toward zero.
#include "generated/api/maths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "api/arguments.h"
#include "api/motion.h"
#include "base/angle.h"

namespace tesmar::api {
namespace {

/// A shade below the real one, so that the inverse functions reach whole degrees in spite of the truncation.
constexpr double kPi = 3.14159265;
constexpr var kSeeded = Var_FromInt(123);

using RealFunction = double (*)(double);

var OfNumber(RealFunction function, var x) { return Var_FromFloat(function(Var_ToFloat(x))); }

var OfNonNegative(RealFunction function, var x) { return ValidNonNegative(x) ? OfNumber(function, x) : 0; }

double OfAngle(RealFunction function, var degrees) {
    return function(Ang_ToSteps(Var_ToFloat(degrees)) * (2 * kPi / 65536));
}

var Degrees(double radians) { return Var_FromFloat(radians * 180 / kPi); }

var AngleOfRatio(RealFunction function, var a, var b, double limit) {
    if (b == 0) return 0;
    return Degrees(function(std::clamp(double{Var_ToFloat(a)} / Var_ToFloat(b), -limit, limit)));
}

var Seed(unsigned seed) {
    std::srand(seed);
    std::rand();  // The first number follows the seed too closely.
    return kSeeded;
}

}  // namespace

var absv(var x) { return Int_Abs(x); }
var sign(var x) { return Var_FromInt((x > 0) - (x < 0)); }
var integer(var x) { return x - fraction(x); }
var fraction(var x) { return x % kVarOne; }
var minv(var a, var b) { return std::min(a, b); }
var maxv(var a, var b) { return std::max(a, b); }
var clamp(var x, var low, var high) { return x > high ? high : std::max(x, low); }

var cycle(var x, var low, var high) {
    if (high <= low) return low;
    const int64_t range = int64_t{high} - low;
    const int64_t offset = (int64_t{x} - low) % range;
    return static_cast<var>(low + (offset < 0 ? offset + range : offset));
}

var sqrtv(var x) { return OfNonNegative(std::sqrt, x); }
var expv(var x) { return OfNumber(std::exp, x); }
var logv(var x) { return OfNonNegative(std::log, x); }
var log10v(var x) { return OfNonNegative(std::log10, x); }

var powv(var base, var exponent) { return Var_FromFloat(std::pow(double{Var_ToFloat(base)}, Var_ToFloat(exponent))); }

var ang(var angle) { return Var_FromFloat(Ang_Normalize(Var_ToFloat(angle))); }
var sinv(var angle) { return Var_FromFloat(OfAngle(std::sin, angle)); }
var cosv(var angle) { return Var_FromFloat(OfAngle(std::cos, angle)); }
var tanv(var angle) { return Var_FromFloat(OfAngle(std::tan, angle)); }
var fsin(var angle, var factor) { return Var_FromFloat(OfAngle(std::sin, angle) * Var_ToFloat(factor)); }
var fcos(var angle, var factor) { return Var_FromFloat(OfAngle(std::cos, angle) * Var_ToFloat(factor)); }
var ftan(var angle, var factor) { return Var_FromFloat(OfAngle(std::tan, angle) * Var_ToFloat(factor)); }

var asinv(var x) { return fasin(x, kVarOne); }
var acosv(var x) { return facos(x, kVarOne); }
var atanv(var x) { return fatan(x, kVarOne); }
var fasin(var a, var b) { return AngleOfRatio(std::asin, a, b, 1); }
var facos(var a, var b) { return AngleOfRatio(std::acos, a, b, 1); }
var fatan(var a, var b) { return AngleOfRatio(std::atan, a, b, HUGE_VAL); }

var atan2v(var y, var x) { return Degrees(std::atan2(double{Var_ToFloat(y)}, Var_ToFloat(x))); }

var random(var limit) {
    static_assert(RAND_MAX == (1 << 15) - 1);
    return static_cast<var>((int64_t{std::rand()} * limit + kVarOne / 2) >> 15);
}

var randomize() { return Seed(static_cast<unsigned>(std::time(nullptr) + std::clock())); }
var random_seed(var seed) { return seed == 0 ? randomize() : Seed(static_cast<unsigned>(seed)); }

var smooth(var* variable, var factor) { return ValidPointers(variable) ? Motion_Smooth(*variable, factor) : 0; }

var accelerate(var* speed, var acceleration, var friction) {
    return ValidPointers(speed) ? Motion_Accelerate(*speed, acceleration, friction) : 0;
}

var _var(float x) { return Var_FromFloat(x); }
long floatv(var x) { return std::bit_cast<long>(Var_ToFloat(x)); }
long floatr(var x) { return floatd(kVarOne, x); }
long floatd(var a, var b) { return std::bit_cast<long>(Var_ToFloat(a) / Var_ToFloat(b)); }

}  // namespace tesmar::api
