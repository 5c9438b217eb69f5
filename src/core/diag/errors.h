// Numbered engine errors. The row of a number in interface/errors.txt holds its message, and letters that say whether
// it is an error or a malfunction, whether the user may cancel, and whether it aborts the engine.
//
// Raising an error always returns. A caller that cannot go on after an abort tests Engine_Aborting().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"
#include "generated/errors.h"

namespace tesmar {

/// Reports an error with the text or the value that its message asks for, then dispatches pending window messages. Does
/// nothing while the engine is aborting.
void Err_Raise(int32_t code, std::string_view text = {}, int32_t value = 0);

/// Err_Raise with the location of the running script as the text.
void Err_RaiseInScript(int32_t code);

/// Reports an error even while the engine is aborting, and dispatches no messages. Code 0 is no error.
void Err_Report(int32_t code, std::string_view text = {}, int32_t value = 0);

/// The name of the running script function. In WDL it is followed by the type of `handle` or by the task's function.
std::string Err_Location(uint32_t handle = 0);

/// Plays the beep sound, or the system's, and waits a tenth of a second.
void Sys_Beep();

}  // namespace tesmar
