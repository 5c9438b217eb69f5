// Checks for the arguments of script functions. Each raises the engine's error and returns false, and the function then
// returns 0. For texts there is Str_Arg in core/objects/strings.h.
#pragma once

#include "api/types.h"
#include "core/diag/errors.h"
#include "core/objects/handle.h"

namespace tesmar::api {

/// "Empty pointer" unless every argument is a pointer.
template <class... Pointees>
bool ValidPointers(const Pointees*... pointers) {
    if ((Ptr_IsValid(pointers) && ...)) return true;
    Err_RaiseInScript(kErrEmptyPointer);
    return false;
}

/// The same for arguments that may be left out as null.
template <class... Pointees>
bool ValidOrNull(const Pointees*... pointers) {
    return ((!pointers || ValidPointers(pointers)) && ...);
}

/// "Negative argument" for a number below 0.
bool ValidNonNegative(int32_t number);

/// "Invalid arguments" unless the condition holds.
bool ValidArguments(bool condition);

/// "Empty pointer" for no pointer, and "Invalid arguments" for an object of another kind or one that was removed. A
/// constant object, whose handle word is -1, passes for any kind.
bool ValidObject(const void* object, ObjectKind kind);

/// The same for an entity of the level, a local entity or a layer entity.
bool ValidEntity(const void* object);

}  // namespace tesmar::api
