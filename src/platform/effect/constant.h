// Evaluates the constant expressions of an effect's frame: initial values, array sizes and the values of states.
#pragma once

#include <functional>
#include <optional>

#include "platform/effect/tokens.h"

namespace tesmar::fx {

/// No parameter or constant holds more numbers; a shader's registers are far fewer.
inline constexpr size_t kMaxComponents = 16384;

struct Constant {
    Numbers numbers;
    bool integer = false;  ///< decides how it divides
};

/// Gives the value of a name, if it has one.
using ConstantLookup = std::function<std::optional<Constant>(std::string_view name)>;

/// Reads and evaluates one expression.
Constant ReadConstant(Tokens& tokens, const ConstantLookup& lookup);

/// The numbers of `value` as a `type`: one number fills a whole vector or matrix, otherwise the counts must agree.
Numbers FitConstant(const Constant& value, const Type& type, const Tokens& tokens);

/// The low 32 bits of a number's whole part.
uint32_t IntegerBits(double number);

}  // namespace tesmar::fx
