// Script functions as values. A function value (`void*`) is either the address of compiled Quill code or a WDL function
// record; saved games and packets carry it as a handle.
#pragma once

#include <cstdint>

namespace tesmar {

/// The function of that name; null for an empty name or "NULL". A WDL script may name a function before it defines it;
/// for a Quill program an unknown name is a script error.
void* Func_Declare(const char* name);

/// The function of that name if there is one, else null.
void* Func_FindByName(const char* name);

/// The function's handle: a WDL function's id or an offset into the compiled code; 0 for anything else.
int32_t Func_ToHandle(const void* function);

/// The function of a handle from outside; null unless the handle names the very start of one.
void* Func_FromHandle(int32_t handle);

/// The WDL function whose id has the same index as `handle`, or null.
void* Func_FromId(int32_t handle);

/// Whether the value is a WDL function record. Any pointer may be asked about: it is not read.
bool Func_IsWdl(const void* function);

/// The function's name, empty when it is unknown.
const char* Func_Name(const void* function);

/// The size of the compiled script, by which a saved game recognises the script that wrote it.
uint32_t Script_CodeSize();

}  // namespace tesmar
