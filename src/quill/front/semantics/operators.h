// Operators, casts and assignments. No operator works on char or short: they are widened to long first.
#pragma once

#include <optional>

#include "quill/front/diagnostics.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/value.h"

namespace tesmar::quill {

class Operators {
public:
    Operators(Emitter& emitter, Diagnostics& diagnostics) : emitter_(emitter), diagnostics_(diagnostics) {}

    /// An operator on two loaded values, in their common type. "&&" and "||" are no exception: both sides have run.
    Value BinOp(Op op, const Value& left, const Value& right);
    /// "-", "!" or "~" on a loaded value.
    Value UnaryOp(Op op, const Value& operand);
    /// A loaded value in another type.
    Value Cast(Type type, const Value& value);

    /// "=" with `Op::Equ`, else a compound assignment, whose right side is converted to the target's type before the
    /// operator runs. The result is the target itself.
    Value Assign(Op op, const Value& target, const Value& value);
    /// "++" or "--", before or after the target alike. The result is the target itself, and so its new value.
    Value Step(Op op, const Value& target);

private:
    std::optional<Value> Fold(Op op, const Value& left, const Value& right);
    Value Widen(const Value& value);
    Value Update(Op op, const Value& target, const Value* value);
    void Store(const Value& target, const Value& value);

    Emitter& emitter_;
    Diagnostics& diagnostics_;
};

}  // namespace tesmar::quill
