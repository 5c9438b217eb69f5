// The functions that every compiled program can import, with or without the engine: a part of the C library, the
// library loader, `Sleep`, `printf` and `DefineApi`.
#pragma once

#include <string>

namespace tesmar::quill {

/// Says where the text of `printf` goes; with null, into a message box.
void Runtime_SetPrintHook(void (*print)(const char* text));

/// The run-time function of that name, else the export that "library!export" names, else null.
void* Runtime_FindImport(const std::string& name, const std::string& library_export);

/// What an import that nothing supplies is bound to, when no host has a better stand-in: it shows a message and ends
/// the thread.
void Runtime_FunctionError();

/// Calls a script's WinMain with the usual four arguments, whichever of them it declares and however it returns.
int Runtime_CallWinMain(const void* entry, const char* command_line, int show);

}  // namespace tesmar::quill
