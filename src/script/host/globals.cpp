// Choosing the globals that leave the process.
#include "script/host/globals.h"

#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "script/host/loaded_program.h"

namespace tesmar {
namespace {

bool IsSelected(const quill::ModuleVariable& variable, GlobalsSelection selection) {
    const std::string_view name = variable.name;
    if (variable.is_function || variable.type.IsPointer() || name.ends_with("_n") || name.ends_with("_ni"))
        return false;
    return name.ends_with("_i") == (selection == GlobalsSelection::kInfo);
}

template <typename Visit>
void ForEachSavedGlobal(GlobalsSelection selection, Visit visit) {
    if (!Quill_Module()) return;
    for (const quill::ModuleVariable& variable : Quill_Module()->variables()) {
        if (IsSelected(variable, selection)) visit(variable.address, variable.size);
    }
}

const quill::ModuleVariable* VariableAt(const void* address) {
    return Quill_Module() ? Quill_Module()->VariableAt(address) : nullptr;
}

}  // namespace

uint32_t Quill_GlobalsSize(GlobalsSelection selection) {
    uint32_t total = 0;
    ForEachSavedGlobal(selection, [&](const void*, uint32_t size) { total += size; });
    return total;
}

void Quill_SaveGlobals(GlobalsSelection selection) { ForEachSavedGlobal(selection, SaveBuf_PutBlock); }

void Quill_LoadGlobals(GlobalsSelection selection) { ForEachSavedGlobal(selection, SaveBuf_GetBlock); }

uint32_t Quill_VarSize(const void* address) {
    const quill::ModuleVariable* variable = VariableAt(address);
    return variable && variable->address == address ? variable->size : 0;
}

void* Quill_SharedRange(uint32_t offset, uint32_t size) {
    auto* const address = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(engine.pVars) + offset);
    const quill::ModuleVariable* variable = VariableAt(address);
    if (!variable || variable->is_function || variable->type.IsPointer() || variable->type.Element().IsPointer()) {
        return nullptr;
    }
    return size <= static_cast<uint32_t>(variable->address + variable->size - address) ? address : nullptr;
}

}  // namespace tesmar
