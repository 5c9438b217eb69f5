// The interpreter of WDL functions: walks a body's instructions and calls the native code of its expressions.
//
// Locals are not on a stack. Local n of every function is the variable `_loc`n, so a call keeps those that the callee
// will overwrite, and a task carries its own.
#pragma once

#include <cstddef>

#include "base/var.h"
#include "script/compiler/script_function.h"

namespace tesmar {

inline constexpr size_t kLocalSize = kLocalElements * sizeof(var);

/// Runs a function from `start`, or from its beginning, until it ends or waits. Gives the value of the last expression.
var Wdl_Interpret(ScriptFunction& function, const Instruction* start = nullptr);

/// The value of the last expression or condition.
var& Wdl_LastResult();

/// Defines the variables `_loc0` and up; false when memory has run out.
bool Locals_Create();

/// Copies the first `count` locals out to, or back from, `count` times kLocalSize bytes.
void Locals_Save(int count, void* to);
void Locals_Restore(int count, const void* from);

}  // namespace tesmar
