// Operators, casts and assignments. No operator works on char or short: they are widened to long first.
#pragma once

#include <optional>

#include "quill/front/diagnostics.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/expr.h"

namespace tesmar::quill {

class Operators {
public:
    Operators(Emitter& emitter, Diagnostics& diagnostics) : emitter_(emitter), diagnostics_(diagnostics) {}

    /// An operator on two loaded values, in their common type. "&&" and "||" are no exception: both sides have run.
    Expr BinOp(Op op, const Expr& left, const Expr& right);
    /// "-", "!" or "~" on a loaded value.
    Expr UnaryOp(Op op, const Expr& operand);
    /// A loaded value in another type.
    Expr Cast(Type type, const Expr& value);

    /// "=" with `Op::Equ`, else a compound assignment, whose right side is converted to the target's type before the
    /// operator runs. The result is the target itself.
    Expr Assign(Op op, const Expr& target, const Expr& value);
    /// "++" or "--", before or after the target alike. The result is the target itself, and so its new value.
    Expr Step(Op op, const Expr& target);

private:
    std::optional<Expr> Fold(Op op, const Expr& left, const Expr& right);
    /// Fails unless the target names an object that can be changed.
    void CheckTarget(const Expr& target);
    Expr Widen(const Expr& value);
    Expr Update(Op op, const Expr& target, const Expr* value);
    void Store(const Expr& target, const Expr& value);

    Emitter& emitter_;
    Diagnostics& diagnostics_;
};

}  // namespace tesmar::quill
