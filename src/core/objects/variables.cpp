// WDL variables are never removed one by one, so their index is simply the order of definition.
#include "core/objects/variables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/diag/script_errors.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "core/objects/names.h"

namespace tesmar {
namespace {

// Defines WDL variables as single heap blocks and keeps them in a vector in order of definition,
// while each record links to the one defined before it. Var_Define asks the name registry first: a
// free name gets a new record, a taken one goes to Redefine. An index is the position in the
// vector plus one, so entries must not be erased or reordered singly.
constexpr int kPlainCount = 3;
constexpr int kMaxCount = Var_ToInt(kVarMax);

std::vector<WdlVariable*> variables;

void Assign(std::span<var> elements, std::span<const var> values) {
    // Surplus values are dropped, and elements without a value keep what they had, which is zero
    // in a new variable.
    std::copy_n(values.begin(), std::min(elements.size(), values.size()), elements.begin());
}

DefinedVariable Redefine(const NameEntry& entry, std::string_view name, int count, std::span<const var> values) {
    if (entry.kind == ObjectKind::kWdlVariable) {
        auto* variable = static_cast<WdlVariable*>(entry.object);
        if (variable->count == Var_FromInt(count)) {
            Assign(variable->Values(), values);
            return {true, variable};
        }
    } else if (entry.kind == ObjectKind::kEngineVariable && count <= kPlainCount) {
        // Only the first `count` elements are written, so a count of 1 leaves the other two of an
        // engine variable alone.
        Assign(std::span(static_cast<EngVar*>(entry.object)->values, count), values);
        return {true, nullptr};
    }
    Err_Script("Twice defined", name);
    return {};
}

}  // namespace

DefinedVariable Var_Define(std::string_view name, int count, VarClass var_class, std::span<const var> values) {
    // Checked before the name is registered, so that a refused count leaves no entry behind.
    if (count < 0 || count > kMaxCount) {
        Err_Script("Range over/underrun", name);
        return {};
    }
    NameEntry* entry = ObjName_Add(name, ObjectKind::kAny).entry;
    if (!entry) return {};
    if (entry->object) return Redefine(*entry, name, count, values);

    // Room for three elements at least: scripts may use any variable as a vector.
    const size_t size = sizeof(WdlVariable) + std::max(count, kPlainCount) * sizeof(var);
    auto* variable = static_cast<WdlVariable*>(Mem_AllocZero(size, "VAR"));
    if (!variable) return {};
    // The class fills the top byte: the first plain variable gets 0x02000001. Var_First must be
    // read before the push below, or the record would link to itself.
    const uint32_t header = static_cast<uint32_t>(var_class) << 24 | Handle_Index(variables.size() + 1);
    *variable = {header, Var_First(), entry->name, Var_FromInt(count)};
    Assign(variable->Values(), values);
    variables.push_back(variable);
    entry->kind = ObjectKind::kWdlVariable;
    entry->object = variable;
    return {true, variable};
}

WdlVariable* Var_CreateLocals() {
    WdlVariable* first = nullptr;
    for (int i = kLocalVariableCount - 1; i >= 0; --i) {
        first = Var_Define("_loc" + std::to_string(i), kPlainCount, VarClass::kLocal).variable;
    }
    return first;
}

WdlVariable* Var_First() { return variables.empty() ? nullptr : variables.back(); }

// Index 0 wraps to 4294967295 and fails the comparison, so one test covers both ends.
WdlVariable* Var_ForIndex(uint32_t index) { return index - 1 < variables.size() ? variables[index - 1] : nullptr; }

void Var_FreeAll() {
    for (WdlVariable* variable : variables) {
        // The name is read from the record, so it has to be unregistered before the record is
        // freed.
        ObjName_Remove(variable->name);
        Mem_Free(variable);
    }
    variables = {};
}

}  // namespace tesmar
