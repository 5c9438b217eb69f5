// What every generated family header needs. Engine objects are declared forward there, so a family includes only the
// records it really touches.
#pragma once

#include "base/var.h"

namespace tesmar::api {

/// The answer of a script function that has no result of its own.
inline constexpr var kDone = kVarOne;

/// A truth value for scripts.
constexpr var Var_FromBool(bool value) { return value ? kVarOne : 0; }

}  // namespace tesmar::api
