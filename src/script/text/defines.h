// The DEFINE table: words that stand for other words. Names are compared without regard to case, and a value is never
// looked up again.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/text/params.h"

namespace tesmar {

enum class DefineScope {
    kScript,  ///< made by DEFINE
    kEngine,  ///< made by the engine or the command line; a script cannot replace it
    kLocal,   ///< a parameter or local variable; hides the other scopes until its function ends
};

/// Defines `name` as `value`, which substitutes as a token of `kind`; false when either text is empty.
bool Def_Add(std::string_view name, std::string_view value, DefineScope scope, TokenKind kind = TokenKind::kWord);

/// Makes an engine define whose value is its own name.
void Def_AddFlag(std::string_view name);

/// Makes an engine define whose value is a decimal number.
void Def_AddNumber(std::string_view name, int32_t number);

/// The value of the define named `token`, or `token` itself. A value lives until its define is replaced or removed.
const char* Def_Lookup(const char* token);

/// `Def_Lookup` for a parameter: string literals stay, and an index stays an index.
WdlParam Def_Substitute(WdlParam param);

/// Whether `name` is defined.
bool Def_Find(std::string_view name);

/// Forgets `name` in every scope.
void Def_Remove(std::string_view name);

/// Forgets the parameters and locals of the function that has just ended.
void Def_FreeLocal();

/// Forgets the script's defines, and with `all` the engine's too.
void Def_Free(bool all);

/// Gives each global of the compiled Quill program that is named like a define the define's value (1 for a flag).
void Def_ApplyToVars();

}  // namespace tesmar
