// Choosing the globals that leave the process.
#include "script/host/globals.h"

#include <algorithm>
#include <cstring>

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
        if (IsSelected(variable, selection)) visit(variable);
    }
}

const quill::ModuleVariable* VariableAt(const void* address) {
    return Quill_Module() ? Quill_Module()->VariableAt(address) : nullptr;
}

/// The program's pointers are those of its 32-bit machine, whatever the engine is built for.
constexpr uint32_t kPointerSize = 4;

/// The bytes of one element of an array of this type; 0 when the element holds no pointer.
uint32_t PointerElementSize(const quill::Module& module, quill::Type element) {
    if (element.IsPointer()) return kPointerSize;
    const quill::StructInfo* structure = module.StructureOf(element);
    if (!structure) return 0;
    // Structures are packed, so the last member ends the element.
    uint32_t size = 0;
    for (const auto& [name, member] : structure->members) size = std::max(size, member.offset + member.size);
    return size;
}

/// Whether a member may hold the address of a function. A module that marks none of its members may be one written
/// before the mark, so any `long` of its structures may.
bool MayCall(const quill::Module& module, const quill::VarInfo_Item& member) {
    return member.calls || (!module.MarksCalls() && member.type.kind() == quill::Kind::Long);
}

/// Calls `visit(offset, size)` for each pointer inside a value of this type that starts at `offset`, and for each
/// member that may hold a function.
template <typename Visit>
void ForEachPointer(const quill::Module& module, quill::Type type, uint32_t offset, uint32_t size, Visit& visit) {
    if (type.IsPointer()) return visit(offset, size);
    if (type.IsArray()) {
        const uint32_t stride = PointerElementSize(module, type.Element());
        if (stride == 0) return;
        for (uint32_t element = 0; element + stride <= size; element += stride) {
            ForEachPointer(module, type.Element(), offset + element, stride, visit);
        }
        return;
    }
    if (const quill::StructInfo* structure = module.StructureOf(type)) {
        for (const auto& [name, member] : structure->members) {
            if (MayCall(module, member)) {
                visit(offset + member.offset, member.size);
            } else {
                ForEachPointer(module, member.type, offset + member.offset, member.size, visit);
            }
        }
    }
}

/// Puts back into `incoming`, the new bytes of `variable` from `begin` on, what its pointers hold now: an address that
/// comes from another process or another run means nothing in this one.
void KeepPointers(const quill::ModuleVariable& variable, uint32_t begin, std::span<uint8_t> incoming) {
    const auto end = begin + static_cast<uint32_t>(incoming.size());
    auto keep = [&](uint32_t slot, uint32_t size) {
        for (uint32_t byte = std::max(slot, begin); byte < std::min(slot + size, end); ++byte) {
            incoming[byte - begin] = variable.address[byte];
        }
    };
    ForEachPointer(*Quill_Module(), variable.type, 0, variable.size, keep);
}

}  // namespace

uint32_t Quill_GlobalsSize(GlobalsSelection selection) {
    uint32_t total = 0;
    ForEachSavedGlobal(selection, [&](const quill::ModuleVariable& variable) { total += variable.size; });
    return total;
}

void Quill_SaveGlobals(GlobalsSelection selection) {
    ForEachSavedGlobal(
        selection, [](const quill::ModuleVariable& variable) { SaveBuf_PutBlock(variable.address, variable.size); });
}

void Quill_LoadGlobals(GlobalsSelection selection) {
    ForEachSavedGlobal(selection, [](const quill::ModuleVariable& variable) {
        Bytes incoming(variable.size);
        if (!SaveBuf_GetBlock(incoming.data(), incoming.size())) return;
        KeepPointers(variable, 0, incoming);
        std::memcpy(variable.address, incoming.data(), incoming.size());
    });
}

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

void* Quill_WriteShared(uint32_t offset, ByteSpan bytes) {
    auto* const address = static_cast<uint8_t*>(Quill_SharedRange(offset, static_cast<uint32_t>(bytes.size())));
    if (!address) return nullptr;
    const quill::ModuleVariable& variable = *VariableAt(address);
    Bytes incoming(bytes.begin(), bytes.end());
    KeepPointers(variable, static_cast<uint32_t>(address - variable.address), incoming);
    if (!incoming.empty()) std::memcpy(address, incoming.data(), incoming.size());
    return address;
}

}  // namespace tesmar
