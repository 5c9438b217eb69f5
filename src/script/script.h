// The life of the script runtime within one run of the engine.
#pragma once

namespace tesmar {

/// Gives the whole runtime its first state, and enters the language's own keywords.
void Wdl_Reset();

/// Creates the predefined pointers and the locals, and enters the keys and events in the engine variable block.
bool Wdl_CreatePredefined();

/// Defines the engine's names for a WDL main script: DEVELOP, SERVER, ON, EVENT_BLOCK and the rest.
void Wdl_DefineConstants();

/// Ends the compile phase: reports functions that were named but never defined, fixes the script's code size, and has
/// later parses stop at their first error.
void Wdl_CheckEmptyFunctions();

/// Starts `main`, then the starter functions from the newest to the oldest, as tasks.
void Wdl_StartScript();

/// Compiles a command as the body of the function `console_` and runs it.
void Wdl_ExecuteString(const char* command);

/// Frees the tasks and every function.
void Wdl_FreeAll();

}  // namespace tesmar
