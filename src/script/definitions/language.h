// How the parts of the language itself plug into the definition loop.
#pragma once

#include "script/definitions/keywords.h"

namespace tesmar {

/// A block whose statements may open blocks of their own, as those of a function do.
struct NestingBlock {
    WdlHandler line;
    WdlEndHandler close_inner;  ///< gets the closing brace of an inner block
    WdlEndHandler end;
    WdlEndHandler abandon;  ///< called in place of `end` when the parse stops inside the block
};

/// Opens the block of the head being handled. Its statements may be labels.
void Wdl_BeginNestingBlock(const NestingBlock& block);

/// Makes `handler` take the top-level statements whose keyword is not in the table.
void Wdl_SetFallbackHandler(WdlHandler handler);

/// Whether the engine is starting up, so that a parse shows its progress and goes on past errors.
bool Wdl_StartingUp();

/// INCLUDE file;
WdlResult Wdl_Include();

/// Enters PATH, RESOURCE, SAVEDIR and the other settings of a script, and forgets its plugin folder.
void Wdl_AddSettingKeywords();

/// Enters VAR, VAR_INFO, VAR_NSAVE and STRING, and the fields of variables and strings.
void Wdl_AddVariableKeywords();

/// Enters ENTITY* and the other pointer types.
void Wdl_AddPointerKeywords();

/// Enters FUNCTION, ACTION, STARTER, DLLFUNCTION, MAIN and the event names.
void Wdl_AddFunctionKeywords();

}  // namespace tesmar
