// The keyword table of the definition loop. The owner of an object type adds its keywords here once, at start-up, and
// reads the parameters through script/text/params.h:
//
//     WdlResult StartPanel() {                       // PANEL name {
//         auto name = Wdl_GetParam();
//         if (!name) return WdlResult::kFailed;
//         Wdl_BeginBlock(ReadPanelLine, EndPanel);
//         return WdlResult::kHandled;
//     }
//     Wdl_AddBlockKeyword("PANEL", StartPanel);
#pragma once

#include <string_view>

namespace tesmar {

/// What a handler made of its statement, and what the definition loop does about it.
enum class WdlResult {
    kIgnored = -3,  ///< nothing
    kFatal = -2,    ///< ends the parse
    kFailed = -1,   ///< reports "Bad or missing WDL parameter", unless the statement has had an error already
    kUnknown = 0,   ///< reports "Keyword unknown"
    kHandled = 1,   ///< reports "Too many WDL parameters" if one is left
};

using WdlHandler = WdlResult (*)();
using WdlEndHandler = void (*)();

/// Makes `handler` take the top-level statements `keyword ... ;`. Adding a keyword again replaces its handler.
void Wdl_AddStatementKeyword(std::string_view keyword, WdlHandler handler);

/// Makes `handler` take the block heads `keyword ... {`. A block that the handler does not begin is skipped.
void Wdl_AddBlockKeyword(std::string_view keyword, WdlHandler handler);

/// Opens the block of the head being handled: `line` gets each statement, and `end`, if any, the closing brace.
void Wdl_BeginBlock(WdlHandler line, WdlEndHandler end);

/// Whether a script error has been reported since the head of the open block, or the start of a body text.
bool Wdl_BlockHadErrors();

/// Reports a script error in the statement being handled, and answers kFailed for the handler to return.
WdlResult Wdl_Refuse(const char* title, std::string_view text, std::string_view more = {});

/// Whether `update` is reading a file again, so that existing objects are redefined rather than refused.
bool Wdl_Updating();

}  // namespace tesmar
