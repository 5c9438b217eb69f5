// Operations on constants, done at compile time.
#pragma once

#include <optional>

#include "quill/listing/instruction.h"

namespace tesmar::quill {

/// Whether an operator takes floating constants: all but the remainder, the bit operators, "&&" and "||" do.
bool FoldsReals(Op op);

/// The result of an operator on two numbers; one with a single operand ignores `b`. Integers wrap at 32 bits, and a
/// floating result has single precision like any other floating constant. Nothing for a division that has no result,
/// which is left to the running program.
std::optional<Constant> FoldConstant(Op op, const Constant& a, const Constant& b);

}  // namespace tesmar::quill
