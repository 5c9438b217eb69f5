// The scripts' number type: 32-bit fixed point with ten fraction bits, and the triples made of it.
//
// Integers, handles, pointers and colours travel in the same 32 bits, so `var` is a plain integer and only the
// functions here give it its fixed-point meaning. Every operation is defined for every input: sums, differences and
// products that do not fit wrap, and a real number beyond the range becomes the nearest end of it.
#pragma once

#include <cstdint>
#include <limits>

namespace tesmar {

using var = int32_t;

inline constexpr int kVarFractionBits = 10;
inline constexpr var kVarOne = 1 << kVarFractionBits;
inline constexpr var kVarFractionMask = kVarOne - 1;
inline constexpr var kVarMax = std::numeric_limits<var>::max();
inline constexpr var kVarMin = std::numeric_limits<var>::min();

/// A position or direction in world units; z points up.
struct VECTOR {
    var x, y, z;
    bool operator==(const VECTOR&) const = default;
};

/// Euler angles in degrees: pan about the vertical axis, tilt up and down, roll about the view axis.
struct ANGLE {
    var pan, tilt, roll;
    bool operator==(const ANGLE&) const = default;
};

/// A script colour, each component from 0 to 255.
struct COLOR {
    var blue, green, red;
    bool operator==(const COLOR&) const = default;
};

/// Truncates toward zero and keeps the low 32 bits. NaN and values beyond 64 bits give 0.
constexpr int32_t Int_Truncate(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    if (value > -9.2e18 && value < 9.2e18) return static_cast<int32_t>(static_cast<int64_t>(value));
    return 0;
}

/// The absolute value; the most negative value stays as it is.
constexpr int32_t Int_Abs(int32_t value) {
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

/// The floor of the binary logarithm; 0 for anything below 2.
constexpr int Int_Log2(int32_t value) {
    int log = 0;
    for (; value > 1; value >>= 1) ++log;
    return log;
}

/// The remainder, with `b` added when `a` is negative: a negative multiple of `b` gives `b` itself. 0 when `b` is 0.
constexpr int32_t Int_ModPositive(int32_t a, int32_t b) {
    if (b == 0) return 0;
    const int64_t remainder = int64_t{a} % b;
    return static_cast<int32_t>(a < 0 ? remainder + b : remainder);
}

/// An integer as a `var`; bits above the range wrap away.
constexpr var Var_FromInt(int32_t value) { return static_cast<var>(static_cast<uint32_t>(value) << kVarFractionBits); }

/// The whole part, rounded toward minus infinity.
constexpr int32_t Var_ToInt(var value) { return value >> kVarFractionBits; }

/// A real number as a `var`, truncated toward zero; where the range cannot hold it, the nearest end of the range. NaN
/// gives 0.
constexpr var Var_FromFloat(double value) {
    const double scaled = value * kVarOne;
    if (scaled >= static_cast<double>(kVarMax)) return kVarMax;
    if (scaled <= static_cast<double>(kVarMin)) return kVarMin;
    return scaled == scaled ? static_cast<var>(scaled) : 0;
}

/// The nearest single-precision number.
constexpr float Var_ToFloat(var value) { return static_cast<float>(value) * (1.0f / kVarOne); }

/// The exact value.
constexpr double Var_ToDouble(var value) { return value * (1.0 / kVarOne); }

/// A sum that wraps, for operands that come from a script or a file.
constexpr var Var_Add(var a, var b) { return static_cast<var>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

/// A difference that wraps, for operands that come from a script or a file.
constexpr var Var_Sub(var a, var b) { return static_cast<var>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

/// The product, rounded to nearest with halves toward plus infinity.
constexpr var Var_Mul(var a, var b) { return static_cast<var>((int64_t{a} * b + kVarOne / 2) >> kVarFractionBits); }

/// The value at fraction `f` of the way from `a` to `b`.
constexpr var Var_Lerp(var a, var b, var f) { return Var_Add(Var_Mul(a, Var_Sub(kVarOne, f)), Var_Mul(b, f)); }

/// The quotient, truncated toward zero. One that does not fit saturates, as does a division by zero; 0 / 0 is 0.
constexpr var Var_Div(var a, var b) {
    if (b == 0) return a == 0 ? 0 : a > 0 ? kVarMax : kVarMin;
    const int64_t quotient = int64_t{a} * kVarOne / b;
    return quotient > kVarMax ? kVarMax : quotient < kVarMin ? kVarMin : static_cast<var>(quotient);
}

constexpr VECTOR operator+(VECTOR a, VECTOR b) { return {Var_Add(a.x, b.x), Var_Add(a.y, b.y), Var_Add(a.z, b.z)}; }
constexpr VECTOR operator-(VECTOR a, VECTOR b) { return {Var_Sub(a.x, b.x), Var_Sub(a.y, b.y), Var_Sub(a.z, b.z)}; }

}  // namespace tesmar
