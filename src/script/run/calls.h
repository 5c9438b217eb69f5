// Calling a script function of either language, or a plugin function declared in WDL. Arguments travel in `_arg1` to
// `_arg4`; a processor fault inside the callee is error 1513 and the call returns. `me` and `you` are words of the
// engine variable block.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar {

struct ENTITY;

/// A pointer as a script argument or value.
inline var Script_Value(const void* pointer) { return static_cast<var>(reinterpret_cast<intptr_t>(pointer)); }

/// Calls a function with the arguments as they stand and keeps nothing; a plugin function gets `me`. A null function
/// gives `result`.
var Script_Call(void* function);

/// Calls a function with the arguments as they stand; a WDL caller's locals, `me`, `you` and `proc_mode` survive.
var Script_Run(void* function);

/// `Script_Run` with one to four arguments, whose earlier values come back afterwards.
var Script_Call1(void* function, var a);
var Script_Call2(void* function, var a, var b);
var Script_Call3(void* function, var a, var b, var c);
var Script_Call4(void* function, var a, var b, var c, var d);

/// Calls an event function with `a`, and `b` unless it is 0. A non-zero `event_type` (a `var`) holds during the call.
void Script_CallEvent(void* function, var event_type, var a, var b);

/// Calls an action or event function with `me` and `you` set (where not null) and passed as its two arguments.
var Script_CallEntityEvent(void* function, ENTITY* me, ENTITY* you, var event_type);

/// The function of either language that is running, or null.
void* Script_CurrentFunction();

/// The check of script functions that need a level: raises 1511 inside an event and 1517 without a level. False only
/// when such an error has stopped the engine.
bool Api_CheckLevelCall();

}  // namespace tesmar
