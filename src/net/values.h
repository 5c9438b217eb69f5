// Receiving the values that scripts send each other.
#pragma once

#include "net/wire/messages.h"

namespace tesmar {
struct ENTITY;
struct STRING;
}  // namespace tesmar

namespace tesmar::net {

/// Stores a variable's values, as many as it holds; false when the index names no variable.
bool Net_ReadVar(const VariableMsg& message);
/// Copies the bytes into one global of the compiled script that is neither a pointer nor a function; the address, or
/// null when they fit no such global or the script is WDL.
void* Net_ReadScriptVariable(const ScriptVariableMsg& message);
/// Sets a STRING's text, then runs on_string; the string, or null for an unknown string, one that a peer may not set
/// or one that on_string removed.
STRING* Net_ReadString(const StringMsg& message, bool from_client);
/// For the strings: a STRING is about to be removed, and is no longer the last one received.
void Net_ForgetString(STRING* string);
/// Writes a skill or another plain field of the entity, then raises its EVENT_RECEIVE.
void Net_ReadSkill(ENTITY* entity, const SkillMsg& message);
/// Hands a data block, padded with zeros to 64 KB, to an event function.
void Net_RaiseData(void* function, const DataMsg& message, int32_t id);

}  // namespace tesmar::net
