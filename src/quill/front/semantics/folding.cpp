// Folding gives what the machine would: shifts take their count modulo 32, and division truncates.
#include "quill/front/semantics/folding.h"

#include <cstdint>
#include <limits>

namespace tesmar::quill {
namespace {

constexpr int32_t kShiftMask = 31;

bool IsReal(const Constant& number) { return number.form == Constant::Form::Real; }
double AsDouble(const Constant& number) { return IsReal(number) ? number.real : number.integer; }

// An empty result means that `op` yields no truth value, which is not the same as false. Doubles
// hold every 32-bit integer exactly, so integers compare correctly here too.
std::optional<bool> FoldTruth(Op op, double x, double y) {
    switch (op) {
        case Op::Gt: return x > y;
        case Op::Ge: return x >= y;
        case Op::Lt: return x < y;
        case Op::Le: return x <= y;
        case Op::Eq: return x == y;
        case Op::Ne: return x != y;
        case Op::Not: return x == 0;
        case Op::AndAnd: return x != 0 && y != 0;
        case Op::OrOr: return x != 0 || y != 0;
        default: return std::nullopt;
    }
}

// Integers come in as int64_t, wide enough for any sum or product of two 32-bit values. A zero
// divisor gives no result.
template <class Number>
std::optional<Number> FoldArithmetic(Op op, Number x, Number y) {
    switch (op) {
        case Op::Add: return x + y;
        case Op::Sub: return x - y;
        case Op::Mul: return x * y;
        case Op::Div: return y == 0 ? std::nullopt : std::optional(x / y);
        case Op::Neg: return -x;
        default: return std::nullopt;
    }
}

std::optional<int64_t> FoldIntegers(Op op, int32_t x, int32_t y) {
    // The quotient, 2147483648, does not fit 32 bits, and in C++ even the remainder is undefined
    // for this pair.
    const bool overflows = x == std::numeric_limits<int32_t>::min() && y == -1;
    switch (op) {
        case Op::Div: return overflows ? std::nullopt : FoldArithmetic<int64_t>(op, x, y);
        case Op::Mod: return overflows || y == 0 ? std::nullopt : std::optional(x % y);
        case Op::And: return x & y;
        case Op::Or: return x | y;
        case Op::Xor: return x ^ y;
        case Op::BitNot: return ~x;
        // A count of 33 shifts by 1.
        case Op::Left: return x << (y & kShiftMask);
        case Op::Right: return x >> (y & kShiftMask);
        default: return FoldArithmetic<int64_t>(op, x, y);
    }
}

}  // namespace

bool FoldsReals(Op op) {
    if (op == Op::AndAnd || op == Op::OrOr) return false;
    // Tries the operation on ones, so that division has a valid divisor. `1 > 1` is false but
    // still counts, as only an empty optional means no.
    return FoldTruth(op, 1, 1) || FoldArithmetic(op, 1, 1);
}

std::optional<Constant> FoldConstant(Op op, const Constant& a, const Constant& b) {
    // Comes first because a truth value is an integer even for real operands: `1.5 < 2` gives 1.
    if (const auto truth = FoldTruth(op, AsDouble(a), AsDouble(b))) return Constant::Integer(*truth);
    if (IsReal(a) || IsReal(b)) {
        if (const auto real = FoldArithmetic(op, AsDouble(a), AsDouble(b))) return Constant::Real(*real);
    } else if (const auto integer = FoldIntegers(op, a.integer, b.integer)) {
        // The cast wraps: 2147483647 + 1 becomes -2147483648.
        return Constant::Integer(static_cast<int32_t>(*integer));
    }
    return std::nullopt;
}

}  // namespace tesmar::quill
