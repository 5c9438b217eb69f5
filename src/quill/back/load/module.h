// A compiled program in executable memory, and the questions that the engine asks about it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/executable_memory.h"
#include "quill/back/debug/debugger.h"
#include "quill/back/module/image.h"
#include "quill/back/module/metadata.h"
#include "quill/listing/registry.h"

namespace tesmar::quill {

struct ModuleFunction {
    const char* name;
    uint8_t* start;
    FunctionInfo info;

    /// Where to jump, with the function's EBP, to make it return 0.
    uint8_t* SuspensionExit() const;
};

/// A global, or a member reached from one.
struct ModuleVariable {
    const char* name;
    uint8_t* address;
    Type type;
    uint32_t size;
    bool is_function = false;  ///< it holds the address of code: the slot of a function or an import, or a pointer
};

class Module {
public:
    /// Copies an unbound image into executable memory. Null if it is damaged, or there is no room.
    static std::unique_ptr<Module> Load(ByteSpan bytes);

    /// Fills the imports and the addresses. Nothing may run before this.
    void Bind(const ImportResolver& resolve);

    /// Makes the engine objects that the program defines, in three passes by the priority of their types and by name
    /// within each. Stops at the first error and returns its message. `placing`, if given, learns where each
    /// definition stands before its object is made, and gets null when the objects are made.
    std::optional<std::string> RunDataChecker(const Registry& registry,
                                              void (*placing)(const Location* place) = nullptr);

    /// Starts the debugger. A program without debug information offers it no line to stop at.
    void AttachDebugger(CDebugger::BreakHook hook);
    /// The attached debugger, or null.
    CDebugger* debugger() { return trap_.debugger.get(); }

    std::span<uint8_t> Data() const { return image_.Data(); }
    std::span<uint8_t> Code() const { return image_.Code(); }

    /// Every function with a body, in address order.
    const std::vector<ModuleFunction>& functions() const { return functions_; }
    const ModuleFunction* FindFunctionByName(std::string_view name) const;
    const ModuleFunction* FindFunctionByAddress(const void* address) const;

    /// Whether a function that a call suspended can go on at `address`: whether it lies right behind one of the calls
    /// that leave the program. False for every address in a module that was written without its resume points.
    bool MayResumeAt(const void* address) const;

    /// Every named global, in address order.
    const std::vector<ModuleVariable>& variables() const { return variables_; }
    /// A global, or what members joined to its name by "." or "->" lead to. Nothing on the way through a null pointer.
    std::optional<ModuleVariable> SymbolAddress(std::string_view path) const;
    /// The global that holds the byte at this address, or null.
    const ModuleVariable* VariableAt(const void* address) const;
    /// Stores an address in the program's pointer of that name; false if it has none.
    bool DefineVariable(std::string_view name, void* address);

    /// The source name of the structure at the base of a type; empty for other types.
    const char* StructureName(Type type) const;
    /// The members of a structure type; null for other types.
    const StructInfo* StructureOf(Type type) const;
    /// Whether the structures mark their members that hold a function; see ModuleMetadata::marks_calls.
    bool MarksCalls() const { return metadata_.marks_calls; }

    /// What a patched debug slot calls through.
    struct Trap {
        void (*routine)() = nullptr;
        std::unique_ptr<CDebugger> debugger;
        const uint8_t* code = nullptr;
    };

private:
    Module(ExecutablePages pages, ModuleImage image, XmlElement root);
    void IndexFunctions();
    void IndexVariables();
    std::optional<ModuleVariable> FindMember(ModuleVariable owner, std::string_view name) const;
    const char* MakeObject(const CheckerItem& item, const ObjectType& type);

    ExecutablePages pages_;
    ModuleImage image_;
    ModuleMetadata metadata_;
    DebugInfo debug_info_;
    Trap trap_;

    std::vector<ModuleFunction> functions_;
    std::vector<ModuleVariable> variables_;
    std::unordered_map<std::string_view, const ModuleFunction*> functions_by_name_;
    std::unordered_map<std::string_view, const ModuleVariable*> variables_by_name_;
};

}  // namespace tesmar::quill
