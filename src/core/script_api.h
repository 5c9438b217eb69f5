// The script function table, as the layers below api/ see it.
//
// The table itself is generated from interface/functions/ and installed when the engine opens. Both script compilers
// and plugins find engine functions here by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tesmar {

/// How a WDL call passes one argument.
enum class ArgumentKind : uint32_t {
    kValue = 1,    ///< A number, pointer, handle or text.
    kAddress = 2,  ///< The address of a vector, an array or an output.
};

/// One name of the table. Plugins of the older generation read these rows directly.
struct ScriptApiRow {
    const char* name;
    void* function;  ///< cdecl.
    int32_t argument_count;
    uint32_t argument_kinds;  ///< Two bits for each argument, the first in the lowest.

    ArgumentKind KindOf(int argument) const { return ArgumentKind{argument_kinds >> 2 * argument & 3}; }

    /// Names that begin with a capital are WDL spellings, which Quill does not get.
    bool VisibleToQuill() const { return name[0] > 'Z'; }
};
static_assert(sizeof(ScriptApiRow) == 16);

/// Makes `rows`, which end with a null name, the table. `wdl_entries` runs parallel to them. `unlisted`, ended the
/// same way, are the functions that Quill gets beside the table's.
void ScriptApi_Install(const ScriptApiRow* rows, void* const* wdl_entries, const ScriptApiRow* unlisted);

/// Every row. The one with the null name follows the last in memory.
std::span<const ScriptApiRow> ScriptApi_Table();

/// The functions that only Quill finds by name: exported, but no row of the table.
std::span<const ScriptApiRow> ScriptApi_Unlisted();

/// The first row with this name in any case, or null.
const ScriptApiRow* ScriptApi_Find(std::string_view name);

/// What WDL code calls for a row: it takes 32-bit arguments and answers in EAX, even where the function itself works
/// with doubles. Null for the few functions that WDL cannot call.
void* ScriptApi_WdlEntry(const ScriptApiRow& row);

}  // namespace tesmar
