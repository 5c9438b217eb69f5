// What ties a compiled program to the engine: the functions that it imports, the variables that it declares `extern`,
// and the hooks through which the compiler talks back.
#pragma once

#include "quill/back/load/compiler.h"

namespace tesmar {

/// The hooks for a new compiler.
quill::CompilerHooks Quill_CompilerHooks();

/// Offers the script function table, the `var` overloads of the maths functions, and `wait` with its kin.
void Quill_RegisterScriptFunctions(quill::Compiler& compiler);

/// Points the module's `extern` declarations at the engine's variables, input states, event slots and pointers.
void Quill_RegisterVariables(quill::Module& module);

}  // namespace tesmar
