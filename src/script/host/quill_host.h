// The engine's side of the Quill compiler: it compiles or unpacks the one Quill program of a run, binds it to the
// engine, and starts it. Once it is loaded, the other layers reach it through script/compiled_program.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "quill/listing/registry.h"

namespace tesmar {

/// A host program's own debugger: called at each stop of a program with a WinMain, and returns when that may go on.
using HostBreakHandler = void (*)(const char* file, int32_t line);

/// Starts the compiler, with STRING as its only object type.
void Quill_Init(HostBreakHandler host_break = nullptr);

/// Frees the program and the compiler. Objects that the program defined may lie in its memory, so they go first.
void Quill_Free();

/// Lets programs define objects of a type in place. Call it between `Quill_Init` and `Quill_Compile`.
void Quill_DefineObjectType(std::string_view name, const quill::ObjectType& type);

/// The same from typed functions, each of which may be `nullptr`:
///
///     Record* alloc(Record* storage, const char* name)
///     const char* parse(const char* source, Record* object)
///     const char* init(Record* object)
template <typename Record, auto alloc, auto parse, auto init>
void Quill_DefineObjectType(std::string_view name, int priority) {
    quill::ObjectType type = {.priority = priority, .size = sizeof(Record)};
    if constexpr (!std::is_null_pointer_v<decltype(alloc)>) {
        type.alloc = [](void* storage, const char* id) -> void* { return alloc(static_cast<Record*>(storage), id); };
    }
    if constexpr (!std::is_null_pointer_v<decltype(parse)>) {
        type.parse = [](const char* source, void* object) { return parse(source, static_cast<Record*>(object)); };
    }
    if constexpr (!std::is_null_pointer_v<decltype(init)>) {
        type.init = [](void* object) { return init(static_cast<Record*>(object)); };
    }
    Quill_DefineObjectType(name, type);
}

/// The program that is compiled when the main file is no script.
inline constexpr char kViewerProgram[] = "#include <viewer.c>\n";

/// Compiles the file `source`, or with `is_text` the text itself, and makes it ready to start; a precompiled start
/// unpacks it instead. Writes an executable if that option is set. False after showing the errors.
bool Quill_Compile(const std::string& source, bool is_text);

/// Runs `main` and the startup functions up to their first `wait`, or a `WinMain` to its end. True when the engine is
/// to stop: after a WinMain, when only compiling, and when a Quill start has no program.
bool Script_StartMain();

/// Whether `Script_StartMain` has started the program.
bool Quill_Started();

}  // namespace tesmar
