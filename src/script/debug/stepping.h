// The debugger's side of the interpreter: breakpoints, and holding a run before an instruction.
#pragma once

#include <cstdint>
#include <span>

#include "script/compiler/script_function.h"

namespace tesmar {

/// The condition of the latest BREAKPOINT_ON, which is tested after every expression statement; empty for none.
inline NativeCode debug_condition;

/// Beeps and pauses, unless stepping is switched off.
void Debug_Break();

/// Makes a copy of this code the condition.
void Debug_SetCondition(std::span<const uint8_t> code);

/// Breaks if the condition holds.
void Debug_CheckCondition();

/// Breaks at an instruction with a breakpoint, and draws frames while paused. False when the engine is closing.
bool Debug_HoldAt(const Instruction& node);

/// Forgets the condition and the position.
void Debug_Reset();

}  // namespace tesmar
