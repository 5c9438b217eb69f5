// The definition loop: reads a WDL text statement by statement and hands each to the owner of its keyword. Parses nest
// (INCLUDE, `execute`, an object's body text); each has its own position, block and IFDEF levels.
#pragma once

#include <string>
#include <string_view>

#include "script/definitions/keywords.h"

namespace tesmar {

/// How a parse ended. Script errors are counted apart from this: while starting up, a parse goes on past them.
enum class ParseResult {
    kAborted = -3,   ///< Esc was pressed
    kStopped = -2,   ///< by a handler, or at run time by the first error
    kNotFound = -1,  ///< the file, or the last one it included, could not be read
    kDone = 0,
};

/// Starts an engine life: no defines, no includes, and parses that poll Esc and show progress.
void Wdl_ResetParser();

/// Ends the start-up: from now on a parse is silent and stops at its first error.
void Wdl_EndStartup();

/// Parses a text of definitions.
ParseResult Wdl_ParseDefinitions(std::string_view text);

/// Parses the inside of a block, giving each statement to `line`, up to a closing brace or the end of the text. The
/// caller finishes the object itself.
ParseResult Wdl_ParseBody(std::string_view text, WdlHandler line);

/// Reads and parses a script file; with `optional` a missing file is not reported.
ParseResult Wdl_IncludeFile(const char* name, bool optional = false);

/// Reads the definitions of a file again, up to its first function.
ParseResult Wdl_UpdateFile(const char* name);

/// Compiles the built-in script.
ParseResult Wdl_LoadScript();

/// Forgets the names of the files read.
void Wdl_FreeIncludes();

/// "[Esc] pressed" when Esc has ended a parse, else null.
const char* Wdl_EscMessage();

/// The folder named by PLUGINDIR; empty without one.
const std::string& Wdl_PluginDir();

/// Shows, while starting up, that one more bitmap or sound has been made.
void Status_CountObject();

}  // namespace tesmar
