// The DEFINE table: see defines.h. Locals have a table of their own, which is searched first.
#include "script/text/defines.h"

#include <cstdlib>
#include <string>

#include "base/text.h"
#include "core/objects/strings.h"
#include "script/compiled_program.h"

namespace tesmar {
namespace {

// Replaces words of a script by values kept in two case-insensitive tables, one for locals and one
// shared by script and engine defines. Def_Add files an entry by its scope, and lookups go through
// Find, which tries the locals first and so lets them hide a global of the same name. The texts
// handed out point into the stored strings, so they die with their entry. Def_ApplyToVars walks
// the global table alone and carries its values over into the compiled program.
struct DefineEntry {
    std::string value;
    TokenKind kind;
    DefineScope scope;
};

NoCaseMap<DefineEntry> globals;
NoCaseMap<DefineEntry> locals;

const DefineEntry* Find(std::string_view name) {
    for (const auto* table : {&locals, &globals}) {
        if (const auto found = table->find(name); found != table->end()) return &found->second;
    }
    return nullptr;
}

void ApplyNumber(const CompiledVariable& variable, double number) {
    void* target = variable.Target();
    if (!target) return;
    if (variable.type == CompiledType::kVar) *static_cast<var*>(target) = Var_FromFloat(number);
    if (variable.type == CompiledType::kLong) *static_cast<int32_t*>(target) = Int_Truncate(number);
    if (variable.type == CompiledType::kFloat) *static_cast<float*>(target) = static_cast<float>(number);
}

// The type kOther does not prove that the target is a STRING, so the pointer must be found in the
// string list before anything is written through it.
void ApplyText(const CompiledVariable& variable, const std::string& text) {
    auto* string = static_cast<STRING*>(variable.Target());
    if (!Str_List().Contains(string)) return;
    String_SetText(string, text);
    Str_MarkChanged(string);
}

}  // namespace

bool Def_Add(std::string_view name, std::string_view value, DefineScope scope, TokenKind kind) {
    if (name.empty() || value.empty()) return false;
    const DefineEntry entry{std::string(value), kind, scope};
    const auto [place, is_new] =
        (scope == DefineScope::kLocal ? locals : globals).try_emplace(std::string(name), entry);
    // An entry that is already there is overwritten unless the engine made it, so the first engine
    // value stands even against a second engine define. The result is true either way.
    if (!is_new && place->second.scope != DefineScope::kEngine) place->second = entry;
    return true;
}

void Def_AddFlag(std::string_view name) { Def_Add(name, name, DefineScope::kEngine); }

void Def_AddNumber(std::string_view name, int32_t number) {
    Def_Add(name, std::to_string(number), DefineScope::kEngine);
}

const char* Def_Lookup(const char* token) {
    const DefineEntry* entry = Find(Str_View(token));
    return entry ? entry->value.c_str() : token;
}

WdlParam Def_Substitute(WdlParam param) {
    // A literal skips the lookup, so quoted text that happens to match a define stays as it is.
    // With N defined as 3, `[N]` becomes the text 3 but remains an index, which
    // Wdl_GetOptionalIndex relies on.
    const DefineEntry* entry = param.kind == TokenKind::kString ? nullptr : Find(param.text);
    if (!entry) return param;
    return {entry->value.c_str(), param.kind == TokenKind::kIndex ? param.kind : entry->kind};
}

bool Def_Find(std::string_view name) { return Find(name) != nullptr; }

void Def_Remove(std::string_view name) {
    const std::string key(name);
    locals.erase(key);
    globals.erase(key);
}

void Def_FreeLocal() { locals.clear(); }

void Def_Free(bool all) {
    Def_FreeLocal();
    std::erase_if(globals, [all](const auto& define) { return all || define.second.scope != DefineScope::kEngine; });
}

void Def_ApplyToVars() {
    if (!Script_Program()) return;
    for (const auto& [name, entry] : globals) {
        const auto variable = Script_Program()->FindVariable(name.c_str());
        if (!variable) continue;
        // A value equal to its name marks a flag, as Def_AddFlag stores it. It needs its own case
        // because atof gives 0 for a word that does not start with a number.
        if (Str_EqualNoCase(name, entry.value)) {
            ApplyNumber(*variable, 1);
        } else if (variable->type == CompiledType::kOther) {
            ApplyText(*variable, entry.value);
        } else {
            ApplyNumber(*variable, std::atof(entry.value.c_str()));
        }
    }
}

}  // namespace tesmar
