// POINTER objects, also called synonyms: named, typed pointer variables such as `ENTITY* enemy;` and MY. The engine
// knows them all, so it can empty them when their target goes and store them in saved games.
#pragma once

#include <cstdint>

#include "script/operands/field_table.h"

namespace tesmar {

struct POINTER {
    WdlType type;     ///< of the target
    void** variable;  ///< `value`, or a pointer of the engine, or the variable of the POINTER that this one renames
    void* value;
};

/// Creates MY, YOU, PLAYER and the other predefined pointers.
void Syn_InitPredefined();

/// The POINTER of that name, made if need be, retyped and bound to its own value; null when the name is taken.
POINTER* Syn_Create(const char* name, WdlType type);

/// Empties every POINTER that holds `object`, which is about to be removed.
void Syn_ClearRefs(const void* object);

/// The handle word of the POINTER's target, -1 for none.
int32_t Syn_TargetHandle(const POINTER& pointer);

/// The object of `type` for a saved handle, or null.
void* Obj_FromTypedHandle(WdlType type, uint32_t handle);

/// Whether a saved handle is of a kind that objects of `type` have, whether or not its object still exists: a word
/// that a pointer of that type can have been saved as.
bool Obj_HandleFitsType(WdlType type, uint32_t handle);

/// MY_MAP and MY_ACTION, through which a classic particle function sees its particle's bitmap and function.
void*& Syn_MyMap();
void*& Syn_MyFunction();

/// Writes the synonym section of a saved game, without its marker.
void Syn_SaveAll();

/// Reads the synonym section. A handle that names no object of the synonym's type leaves it empty.
void Syn_LoadAll();

/// Reads past that section, changing nothing; false if it is too short.
bool Syn_CheckAll();

/// Frees every POINTER; their names go with the name registry.
void Syn_FreeAll();

}  // namespace tesmar
