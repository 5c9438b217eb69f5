// The engine's front end to the Quill debugger: at a breakpoint the window's title shows the source line, and paused
// frames are drawn until `debug_mode` says how to go on.
#pragma once

#include "script/host/loaded_program.h"
#include "script/host/quill_host.h"

namespace tesmar {

/// Attaches the debugger, and sets a breakpoint on every line of the main source that contains "//!". Stops go to
/// `host_break` instead if that is given.
void Quill_AttachDebugger(LoadedProgram& program, HostBreakHandler host_break);

}  // namespace tesmar
