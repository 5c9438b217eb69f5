// Loading a module. The engine asks for functions by address at every `wait`, and for globals by name in every frame,
// so both are indexed once.
#include "quill/back/load/module.h"

#include <algorithm>
#include <cstring>

#include "quill/back/codegen/machine_code.h"

namespace tesmar::quill {

// Turns an image into a runnable module and answers lookups by name, address or member path.
// Loading copies the bytes into executable pages, opens the image there and builds sorted lists
// with name indexes that point into them. Binding then fills in the addresses, and only afterwards
// can the engine objects be made, since that step reads addresses from the slots. An attached
// debugger is reached through a trap record inside the module, whose address is written into
// patched code.
extern "C" void Debug_Trap();

/// Called by the trap routine with the address behind the slot, whose last four bytes say what it called through.
extern "C" void Debug_OnTrap(const uint8_t* after_slot) {
    const Module::Trap* trap = nullptr;
    // The operand may lie at any address, so it is copied out and not read through a cast pointer.
    // Taking the slot size and the start of the code from the return address leaves the offset of
    // the slot itself.
    std::memcpy(&trap, after_slot - sizeof trap, sizeof trap);
    trap->debugger->OnBreak(static_cast<uint32_t>(after_slot - kDebugSlotSize - trap->code));
}

namespace {

constexpr int kPriorities = 3;

uint8_t* ReadPointer(const uint8_t* address) {
    uint8_t* pointer = nullptr;
    std::memcpy(&pointer, address, sizeof pointer);
    return pointer;
}

/// Removes the next name of a path, and the "." or "->" behind it.
std::string_view TakeName(std::string_view& path) {
    // `npos` is the largest value, so `min` picks the separator that exists, or the whole rest if
    // there is none. From `my->pos.x` this takes `my` and leaves `pos.x`.
    const std::string_view name = path.substr(0, std::min(path.find('.'), path.find("->")));
    path.remove_prefix(name.size());
    path.remove_prefix(path.starts_with("->") ? 2 : path.starts_with('.'));
    return name;
}

/// The last item of a list in address order that starts at or before `address`, or null.
template <typename Item>
const Item* LastAtOrBefore(const std::vector<Item>& items, uint8_t* Item::*start, const void* address) {
    // The list must be sorted by `start`. With starts 0x10, 0x40 and 0x90 and the address 0x50,
    // `after` is the item at 0x90 and the result is the one at 0x40. The end of the item is not
    // checked here; that is left to the callers.
    const auto after =
        std::partition_point(items.begin(), items.end(), [&](auto& item) { return item.*start <= address; });
    return after == items.begin() ? nullptr : &after[-1];
}

}  // namespace

// Relies on the exit code being the last `kSuspensionExitSize` bytes that `code_length` counts.
uint8_t* ModuleFunction::SuspensionExit() const { return start + info.code_length - kSuspensionExitSize; }

bool Module::MayResumeAt(const void* address) const {
    const std::span<const uint8_t> code = Code();
    // An address below the code wraps to a huge unsigned offset and fails the size test. The
    // binary search needs the resume points in ascending order.
    const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(code.data());
    return metadata_.resume_points && offset < code.size() &&
           std::ranges::binary_search(*metadata_.resume_points, static_cast<uint32_t>(offset));
}

std::unique_ptr<Module> Module::Load(ByteSpan bytes) {
    ExecutablePages pages(bytes.size());
    if (!pages) return nullptr;
    std::copy(bytes.begin(), bytes.end(), pages.Data());

    // The image is opened on the copy, not on the caller's bytes, because later writes must reach
    // the pages that run. Moving `pages` into the module must therefore leave their address
    // unchanged.
    std::optional<ModuleImage> image = ModuleImage::Open({pages.Data(), bytes.size()});
    XmlDoc xml;
    if (!image || !xml.Load(image->Xml())) return nullptr;
    return std::unique_ptr<Module>(new Module(std::move(pages), std::move(*image), xml.Root()));
}

Module::Module(ExecutablePages pages, ModuleImage image, XmlElement root)
    : pages_(std::move(pages)),
      image_(std::move(image)),
      metadata_(ModuleMetadata::ReadXml(root)),
      debug_info_(DebugInfo::ReadXml(root)) {
    IndexFunctions();
    IndexVariables();
}

void Module::IndexFunctions() {
    for (size_t i = 0; i < image_.functions().size(); ++i) {
        const NameRecord& record = image_.functions()[i];
        // The slot's word is read as an offset from the start of the code, so this must happen
        // before `Bind` fills in addresses. Records and function infos are paired by index, which
        // is why sorting comes afterwards.
        functions_.push_back(
            {record.name.c_str(), Code().data() + image_.Word(record.offset), image_.function_info()[i]});
    }
    std::sort(functions_.begin(), functions_.end(), [](auto& a, auto& b) { return a.start < b.start; });
    // The index points at elements of the vector, so the vector must not be sorted or grow after
    // this.
    for (const ModuleFunction& function : functions_) functions_by_name_[function.name] = &function;
}

void Module::IndexVariables() {
    const std::vector<NameRecord>& listed = image_.variables();
    for (const auto& [name, item] : metadata_.variables) {
        // Drops entries that do not fit in the data area. A pointer counts as at least four bytes
        // whatever its recorded size, because reads and `DefineVariable` touch all four: at offset
        // 98 of 100 bytes it is skipped.
        if (uint64_t{item.offset} + std::max(item.size, item.type.IsPointer() ? 4u : 0u) > Data().size()) continue;
        // This search needs the image's variable list to be in name order.
        const auto record = std::lower_bound(listed.begin(), listed.end(), name,
                                             [](auto& record, auto& name) { return record.name < name; });
        // A function pointer is listed with the variables, as the program's own, but holds code all the same.
        const bool is_function = record == listed.end() || record->name != name || item.calls;
        variables_.push_back({name.c_str(), Data().data() + item.offset, item.type, item.size, is_function});
    }
    std::stable_sort(variables_.begin(), variables_.end(), [](auto& a, auto& b) { return a.address < b.address; });
    for (const ModuleVariable& variable : variables_) variables_by_name_[variable.name] = &variable;
}

void Module::Bind(const ImportResolver& resolve) {
    Linker_BindModule(image_, reinterpret_cast<uintptr_t>(pages_.Data()), resolve);
    // The code was written as data, so the processor's instruction cache must be brought up to
    // date before anything runs.
    FlushCode(Code());
}

std::optional<std::string> Module::RunDataChecker(const Registry& registry, void (*placing)(const Location* place)) {
    const auto tell = [placing](const Location* place) {
        if (placing) placing(place);
    };
    for (int priority = 0; priority < kPriorities; ++priority) {
        for (const CheckerItem& item : metadata_.objects) {
            const ObjectType* type = registry.Find(item.type);
            // Each pass walks the whole list and takes one priority, from 0 to 2. Definitions of
            // unregistered types are passed over without an error.
            if (!type || type->priority != priority) continue;
            tell(&item.location);
            if (const char* error = MakeObject(item, *type)) {
                // Null is reported on failure as well as at the end, so the listener is not left
                // with the place of a finished definition.
                tell(nullptr);
                return "Error in " + item.location.place + error + "\n" + item.location.line_text;
            }
        }
    }
    tell(nullptr);
    return std::nullopt;
}

const char* Module::MakeObject(const CheckerItem& item, const ObjectType& type) {
    // After binding, the slot holds an address. One below the data area wraps to a large offset,
    // which the 64-bit bounds test then rejects.
    const uint32_t storage_offset = image_.Word(item.slot) - reinterpret_cast<uintptr_t>(Data().data());
    // The mask has one character per byte of the script's structure. It may be longer than the
    // engine's type but not shorter, since the loop below reads `type.size` characters of it.
    if (uint64_t{storage_offset} + item.mask.size() > Data().size() || item.mask.size() < type.size) {
        return "Structure is not the engine's";
    }
    uint8_t* const storage = Data().data() + storage_offset;

    // The engine's defaults may overwrite the storage, so what the definition has set there is kept aside.
    const Bytes defined(storage, storage + type.size);
    uint8_t* object = type.alloc ? static_cast<uint8_t*>(type.alloc(storage, item.name.c_str())) : nullptr;
    if (!object) object = storage;
    for (uint32_t i = 0; i < type.size; ++i) {
        // Only bytes marked '1' overwrite the engine's defaults. With a mask starting `11110000`,
        // the first four bytes come from the definition and the next four stay as `alloc` left
        // them.
        if (item.mask[i] == '1') object[i] = defined[i];
    }
    // From here on the program's pointer leads to the object that `alloc` returned, or still to
    // its own storage if there was none.
    image_.SetWord(item.slot, reinterpret_cast<uintptr_t>(object));

    const char* error = type.parse ? type.parse(item.source.c_str(), object) : nullptr;
    // `init` runs only if parsing gave no error; otherwise the parser's error, or null, is the
    // result.
    return !error && type.init ? type.init(object) : error;
}

void Module::AttachDebugger(CDebugger::BreakHook hook) {
    CDebugger::SlotBytes call_through_trap = {0xFF, 0x15};
    const Trap* const trap = &trap_;
    // The bytes FF 15 call through a 32-bit address in memory, here that of `trap_`. `routine`
    // must stay the first field of `Trap`, because the call reads its target there, and the module
    // must not move while slots are patched.
    std::memcpy(&call_through_trap[2], &trap, sizeof trap);
    trap_ = {Debug_Trap, std::make_unique<CDebugger>(debug_info_, Code(), call_through_trap, std::move(hook)),
             Code().data()};
}

const ModuleFunction* Module::FindFunctionByName(std::string_view name) const {
    const auto found = functions_by_name_.find(name);
    return found == functions_by_name_.end() ? nullptr : found->second;
}

const ModuleFunction* Module::FindFunctionByAddress(const void* address) const {
    const ModuleFunction* function = LastAtOrBefore(functions_, &ModuleFunction::start, address);
    // The end is exclusive, so an address in a gap between two functions finds nothing.
    return function && address < function->start + function->info.code_length ? function : nullptr;
}

const ModuleVariable* Module::VariableAt(const void* address) const {
    const ModuleVariable* variable = LastAtOrBefore(variables_, &ModuleVariable::address, address);
    return variable && address < variable->address + variable->size ? variable : nullptr;
}

std::optional<ModuleVariable> Module::SymbolAddress(std::string_view path) const {
    const auto global = variables_by_name_.find(TakeName(path));
    if (global == variables_by_name_.end()) return std::nullopt;

    // Works on a copy, so following members leaves the indexed global unchanged. For `my->pos.x`
    // the lookup finds `my`, then the loop resolves `pos` and `x` in turn.
    std::optional<ModuleVariable> variable = *global->second;
    while (variable && !path.empty()) variable = FindMember(*variable, TakeName(path));
    return variable;
}

std::optional<ModuleVariable> Module::FindMember(ModuleVariable owner, std::string_view name) const {
    // An engine pointer such as `my` is reached through two levels.
    for (; owner.type.IsPointer() && owner.address; owner.type = owner.type.Element()) {
        // Each round follows one pointer and the loop step removes one level from the type. A null
        // pointer ends the loop and is turned into an empty result below.
        owner.address = ReadPointer(owner.address);
    }
    const auto structure = metadata_.structures.find(owner.type.structure());
    if (!owner.address || !owner.type.IsStruct() || structure == metadata_.structures.end()) return std::nullopt;

    const auto found = structure->second.members.find(name);
    if (found == structure->second.members.end()) return std::nullopt;
    const VarInfo_Item& member = found->second;
    return ModuleVariable{member.name.c_str(), owner.address + member.offset, member.type, member.size};
}

bool Module::DefineVariable(std::string_view name, void* address) {
    const auto found = variables_by_name_.find(name);
    if (found == variables_by_name_.end() || !found->second->type.IsPointer()) return false;
    // Four bytes are known to be there, as `IndexVariables` drops pointers that do not fit.
    std::memcpy(found->second->address, &address, sizeof address);
    return true;
}

const StructInfo* Module::StructureOf(Type type) const {
    const auto found = metadata_.structures.find(type.structure());
    return type.IsStruct() && found != metadata_.structures.end() ? &found->second : nullptr;
}

const char* Module::StructureName(Type type) const {
    const auto found = metadata_.structures.find(type.structure());
    // `Base()` lets a pointer to a structure give a name too, whereas `StructureOf` accepts only
    // the structure itself.
    return type.Base().IsStruct() && found != metadata_.structures.end() ? found->second.name.c_str() : "";
}

}  // namespace tesmar::quill
