// The life of the script runtime within one run of the engine.
#pragma once

namespace tesmar {

/// Empties the function list, the event slots and the interpreter, and enters the language's own keywords and fields.
void Wdl_Reset();

/// Ends the compile phase: reports functions that were named but never defined, and fixes the script's code size.
void Wdl_CheckEmptyFunctions();

/// Starts `main`, then the starter functions from the newest to the oldest, as tasks.
void Wdl_StartScript();

/// Compiles a command as the body of the function `console_` and runs it.
void Wdl_ExecuteString(const char* command);

/// The name of the WDL function being run, for error messages; null when none is.
const char* Wdl_CurrentFunctionName();

/// Frees the tasks and every function.
void Wdl_FreeAll();

}  // namespace tesmar
