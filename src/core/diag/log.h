// The log file of -DIAG and the status lines of the start window. A piece carries its line break at the front, so that
// a later one can extend the line: "\nClose level", ",objects".
#pragma once

#include <cstdint>

#include "base/text.h"
#include "base/var.h"

namespace tesmar {

inline constexpr char kEngineName[] = "Z7 Engine";
inline constexpr char kEngineVersion[] = "7.80.1";

/// The window message that appends a text (lParam, its length in wParam) to the start window's first field.
inline constexpr uint32_t kMsgStatusText = 0x1516;

/// Starts a new log in the save folder, or else the current one. A client's log is named after `run_number`.
void Log_Open(uint32_t run_number);

/// Closes the log and forgets the watched variables. Tells whether a log was open.
bool Log_Close();

/// Writes to the log and flushes it; without video the start window shows the text too. Nothing without a log.
void Diag_Printf(const char* format, ...) TESMAR_PRINTF(1, 2);

/// Shows a text in the start window and writes it to the log.
void Status_Print(const char* format, ...) TESMAR_PRINTF(1, 2);

/// Adds a variable to the ten at most that Diag_LogWatches prints.
void Diag_AddWatch(const var* variable);

/// Logs one line with the values of the watched variables, if there are any.
void Diag_LogWatches();

/// Logs what the process holds: the tagged heap's blocks and bytes, the system's handles and the committed memory.
/// Comparing two such lines shows a leak. Nothing without a log.
void Diag_LogResources(const char* when);

/// Dispatches every pending window message, for as long as the main window exists.
void Msg_Pump();

}  // namespace tesmar
