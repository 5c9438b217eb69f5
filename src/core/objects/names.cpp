// The registry is one hash table. Only valid names get in, so a lookup checks the rules only when it finds nothing.
#include "core/objects/names.h"

#include <algorithm>

#include "base/text.h"
#include "core/diag/script_errors.h"

namespace tesmar {
namespace {

constexpr size_t kLongestName = 63;

NoCaseMap<NameEntry> entries;

/// These errors are shown even where the reader has asked for silence while it tries a word.
void Report(std::string_view title, std::string_view name, std::string_view text1 = {}, std::string_view text2 = {}) {
    script_errors.display = true;
    Err_Script(title, name, text1, text2);
}

void ReportKinds(std::string_view title, std::string_view name, ObjectKind wanted, ObjectKind found) {
    Report(title, name, Str_View(Obj_TypeName(wanted)), Str_View(Obj_TypeName(found)));
}

bool IsNameCharacter(char c) { return Char_IsLetter(c) || Char_IsDigit(c) || c == '_' || c == '+'; }

bool CheckName(std::string_view name) {
    if (const auto bad = std::ranges::find_if_not(name, IsNameCharacter); bad != name.end()) {
        Report("WDL syntax error -", name, "invalid character", std::string{' ', *bad});
        return false;
    }
    if (name.size() > kLongestName) Report("String length", name);
    return !name.empty() && name.size() <= kLongestName;
}

bool IsCleared(ObjectKind kind, uint32_t flags) {
    switch (kind) {
        case ObjectKind::kString:
        case ObjectKind::kEngineVariable: return false;
        case ObjectKind::kFont:
        case ObjectKind::kBmap:
        case ObjectKind::kSound: return flags & kClearResourceNames;
        default: return flags & kClearScriptNames;
    }
}

}  // namespace

AddedName ObjName_Add(std::string_view name, ObjectKind kind, void* object, NameReuse reuse) {
    if (NameEntry* entry = ObjName_Peek(name)) {
        entry->used = true;
        const bool conflict = kind != ObjectKind::kAny && entry->object && entry->kind != kind;
        if (conflict || reuse == NameReuse::kReport) ReportKinds("Double definition", name, kind, entry->kind);
        return {conflict ? nullptr : entry, false};
    }
    if (!CheckName(name)) return {};
    auto& [stored_name, entry] = *entries.try_emplace(std::string(name)).first;
    entry = {stored_name.c_str(), kind, false, object};
    return {&entry, true};
}

NameEntry* ObjName_Find(std::string_view name, ObjectKind kind) {
    NameEntry* entry = ObjName_Peek(name);
    if (!entry) {
        CheckName(name);
        return nullptr;
    }
    entry->used = true;
    if (kind == ObjectKind::kAny) return entry;
    if (!entry->object) return nullptr;
    if (entry->kind == kind) return entry;
    ReportKinds("Wrong typ", name, kind, entry->kind);
    return nullptr;
}

NameEntry* ObjName_Peek(std::string_view name) {
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

bool ObjName_Remove(std::string_view name) {
    const auto found = entries.find(name);
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
}

void ObjName_Clear(uint32_t flags) {
    std::erase_if(entries, [flags](const auto& item) { return IsCleared(item.second.kind, flags); });
}

void ObjName_Reset() { entries = {}; }

}  // namespace tesmar
