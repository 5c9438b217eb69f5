// Operands that have no common type are not reported here. Their instruction is emitted as it is, and the back end,
// which knows the forms that the machine has, refuses it by name.
#include "quill/front/semantics/operators.h"

#include <algorithm>

#include "quill/front/semantics/folding.h"

namespace tesmar::quill {
namespace {

/// The common type of two operands, or no type.
Type PromoteTypes(Type a, Type b) {
    if (a.IsNone() || a == b) return b;
    if (b.IsNone()) return a;
    if (a.IsArithmetic() && b.IsArithmetic()) return std::max(a.kind(), b.kind());
    if (HoldsAddress(a) && HoldsAddress(b)) return b.IsPointer() ? b : a;
    return {};
}

/// Arithmetic keeps the type of its operands. Comparisons, logic, shifts and bit operators give a long.
Type ResultType(Op op, Type operands) {
    const bool arithmetic =
        op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div || op == Op::Mod || op == Op::Neg;
    return arithmetic ? operands : Kind::Long;
}

bool CountsElements(Op op) { return op == Op::Add || op == Op::Sub || op == Op::Inc || op == Op::Dec; }

/// The target of an assignment, as the value of that assignment.
Expr Assigned(const Expr& target) {
    return {.symbol = target.symbol, .type = target.type, .pending = target.pending, .loaded_from = target.loaded_from};
}

}  // namespace

std::optional<Expr> Operators::Fold(Op op, const Expr& left, const Expr& right) {
    const auto is_number = [](const Expr& value) { return value.is_constant && !value.IsStringLiteral(); };
    if (!is_number(left) || !is_number(right)) return std::nullopt;

    if ((left.type.IsFloating() || right.type.IsFloating()) && !FoldsReals(op)) {
        diagnostics_.Error("Unsupported constant operation");
        return emitter_.Integer(0);
    }
    const std::optional<Constant> result = FoldConstant(op, *left.known, *right.known);
    if (!result) return std::nullopt;
    return emitter_.Number(*result);
}

Expr Operators::Widen(const Expr& value) {
    return value.type == Kind::Char || value.type == Kind::Short ? emitter_.Convert(value, Kind::Long) : value;
}

Expr Operators::BinOp(Op op, const Expr& left, const Expr& right) {
    if (std::optional<Expr> folded = Fold(op, left, right)) return *folded;

    Expr a = Widen(left);
    Expr b = Widen(right);
    const Type common = PromoteTypes(a.type, b.type);
    // Two pointers of one type are plain numbers, so their difference counts bytes.
    const bool pointer_form = common.IsPointer() && a.type != b.type;
    if (!pointer_form && !common.IsNone()) {
        a = emitter_.Convert(a, common);
        b = emitter_.Convert(b, common);
    }
    Expr result = emitter_.NewTemp(ResultType(op, common));
    emitter_.Emit(op, a.symbol, b.symbol, result.symbol, pointer_form);
    return result;
}

Expr Operators::UnaryOp(Op op, const Expr& operand) {
    if (std::optional<Expr> folded = Fold(op, operand, operand)) return *folded;

    const Expr a = Widen(operand);
    Expr result = emitter_.NewTemp(ResultType(op, a.type));
    emitter_.Emit(op, a.symbol, {}, result.symbol);
    return result;
}

Expr Operators::Cast(Type type, const Expr& value) {
    Expr result = emitter_.NewTemp(type);
    emitter_.ConvertInto(result, value);
    const bool same_bits = HoldsAddress(type) && (HoldsAddress(value.type) || value.IsStringLiteral());
    if (same_bits) result.known = value.known;
    return result;
}

Expr Operators::Assign(Op op, const Expr& target, const Expr& value) {
    CheckTarget(target);
    if (op != Op::Equ || !IsScalar(target.type)) return Update(op, target, &value);
    Store(target, emitter_.Convert(value, target.type));
    return Assigned(target);
}

Expr Operators::Step(Op op, const Expr& target) {
    CheckTarget(target);
    return Update(op, target, nullptr);
}

void Operators::CheckTarget(const Expr& target) {
    if (target.is_constant) diagnostics_.Fail("Can not assign to a constant");
    if (target.is_array) diagnostics_.Fail("Can not assign to an array");
    // Otherwise the store would change only a copy, and the statement would do nothing.
    if (!emitter_.IsObject(target)) diagnostics_.Fail("Can not assign to the result of an operation");
}

/// A plain assignment, which need not read its target.
void Operators::Store(const Expr& target, const Expr& value) {
    emitter_.Emit(target.pending ? Op::SetPValue : Op::Equ, value.symbol, {}, target.symbol);
    if (target.loaded_from) emitter_.Emit(Op::SetPValue, target.symbol, {}, *target.loaded_from);
}

/// Loads the target, applies the operator to it in place, and writes it back.
Expr Operators::Update(Op op, const Expr& target, const Expr* value) {
    const Expr object = emitter_.Dereference(target);
    const Expr wide = Widen(object);
    const bool pointer = wide.type.IsPointer();

    if (!value) {
        emitter_.Emit(op, {}, {}, wide.symbol, pointer);
    } else if (op == Op::Equ) {
        emitter_.Emit(op, emitter_.Convert(*value, wide.type).symbol, {}, wide.symbol);
    } else {
        const Expr operand = pointer ? Widen(*value) : emitter_.Convert(Widen(*value), wide.type);
        emitter_.Emit(op, wide.symbol, operand.symbol, wide.symbol, pointer && CountsElements(op));
    }

    if (wide.type != object.type) emitter_.ConvertInto(object, wide);
    if (object.loaded_from) emitter_.Emit(Op::SetPValue, object.symbol, {}, *object.loaded_from);
    return Assigned(target);
}

}  // namespace tesmar::quill
