// Stepping through scripts. While `debug_mode` is above 0 the running function is held before each statement and the
// engine draws paused frames, until a key or an external debugger changes `debug_mode`.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// Values of `debug_mode`.
inline constexpr var kDebugOff = -1024;
inline constexpr var kDebugRun = 0;
inline constexpr var kDebugPaused = 1024;
inline constexpr var kDebugStep = 2048;
inline constexpr var kDebugStepInto = 3072;

/// Where a WDL function is held; `file` is null when none is.
struct DebugPosition {
    const char* file = nullptr;
    int32_t offset = 0;  ///< of the statement in its file
    int32_t line = 0;
};

/// The statement at which a WDL function is held.
const DebugPosition& Debug_Position();

/// Records where compiled code is held, whose breaks the Quill host handles.
void Debug_SetPosition(const DebugPosition& position);

/// Sets or clears a breakpoint at or behind a line of a WDL or Quill file: 0 on failure, else 1, or 2 in a program
/// with its own WinMain.
int32_t Debug_ToggleBreakpoint(const char* file, int32_t line, bool set);

/// Draws one paused frame and reads the step keys; false when the engine is closing.
bool Debug_StepFrame();

/// Whether the last step command has been carried out; cleared by `engine_debugstep`.
bool& DebugBreakEnded();

}  // namespace tesmar
