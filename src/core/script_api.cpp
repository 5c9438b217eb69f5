// Look-up in the script function table. The generator sorts the rows by their lower-case names, so a binary search
// does.
#include "core/script_api.h"

#include <algorithm>

namespace tesmar {
namespace {

// Keeps views of the installed function tables and finds rows by name, ignoring the case of ASCII
// letters. ScriptApi_Install must come first, and its arrays must outlive every look-up because
// they are not copied.
struct InstalledTable {
    std::span<const ScriptApiRow> rows;
    void* const* wdl_entries = nullptr;
    std::span<const ScriptApiRow> unlisted;
} table;

bool SortsBefore(std::string_view a, std::string_view b) {
    constexpr auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
}

std::span<const ScriptApiRow> UpToNullName(const ScriptApiRow* rows) {
    size_t count = 0;
    while (rows[count].name) ++count;
    return {rows, count};
}

}  // namespace

void ScriptApi_Install(const ScriptApiRow* rows, void* const* wdl_entries, const ScriptApiRow* unlisted) {
    table = {UpToNullName(rows), wdl_entries, UpToNullName(unlisted)};
}

std::span<const ScriptApiRow> ScriptApi_Table() { return table.rows; }

std::span<const ScriptApiRow> ScriptApi_Unlisted() { return table.unlisted; }

const ScriptApiRow* ScriptApi_Find(std::string_view name) {
    auto row = std::ranges::lower_bound(table.rows, name, SortsBefore, &ScriptApiRow::name);
    // The search stops at the first row that does not sort before the name; it is a match only if
    // the name does not sort before it either.
    return row != table.rows.end() && !SortsBefore(name, row->name) ? &*row : nullptr;
}

// The row's position picks the entry, so it must be a row of the main table itself, not a copy or
// an unlisted one.
void* ScriptApi_WdlEntry(const ScriptApiRow& row) { return table.wdl_entries[&row - table.rows.data()]; }

}  // namespace tesmar
