// The script function table. Its definition is generated from interface/functions/; the layers below reach it through
// core/script_api.h.
#pragma once

#include "core/script_api.h"

namespace tesmar::api {

/// Sorted by name without regard to case, and ended by a row whose name is null.
extern const ScriptApiRow kFunctionTable[];

/// For each row, the address that WDL code calls.
extern void* const kWdlEntries[];

/// Functions that Quill knows and the library exports, but that have no row of the table; ended like it.
extern const ScriptApiRow kUnlistedFunctions[];

}  // namespace tesmar::api
