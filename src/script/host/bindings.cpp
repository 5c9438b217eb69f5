// The names here are those that the script headers in data/include declare.
#include "script/host/bindings.h"

#include <windows.h>

#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/hooks.h"
#include "core/keys.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/plugins.h"
#include "core/script_api.h"
#include "platform/handles.h"
#include "script/events/event_slots.h"
#include "script/host/native_tasks.h"

namespace tesmar {
namespace {

constexpr size_t kMaxMessageLength = 255;

/// A row of the script function table that Quill also knows by another name.
struct BuiltinFunction {
    const char* name;
    int overload;
    const char* row;
};

constexpr BuiltinFunction kBuiltinFunctions[] = {
    {"abs", 1, "absv"},   {"sin", 1, "sinv"},   {"cos", 1, "cosv"},     {"tan", 1, "tanv"}, {"asin", 1, "asinv"},
    {"acos", 1, "acosv"}, {"atan", 1, "atanv"}, {"atan2", 1, "atan2v"}, {"max", 0, "maxv"}, {"min", 0, "minv"},
};

bool empty_prototype_reported = false;

// Returns true once the message has gone to the error file or Esc was pressed, and false
// otherwise.
bool Quill_OnMessage(std::string_view whole_text) {
    const std::string text(whole_text.substr(0, kMaxMessageLength));
    // A text that starts with a character up to '.', such as a dot, a space or a line break,
    // counts as progress and continues the current line. Empty text does too, as text[0] is then
    // the terminating zero.
    const bool is_progress = text[0] <= '.';
    if (!is_progress) Status_Print("\n");
    if (!is_progress && engine_state.errors_to_file) {
        Err_LogFile(text);
        return true;
    }
    Status_Print("%s", text.c_str());
    // Key_Get is called only when Key_Poll reports a key. Any key other than Esc is taken from the
    // queue and dropped.
    if (!Key_Poll() || Key_Get() != kKeyEscape) return false;
    Status_Print("\n[Esc] pressed");
    return true;
}

void Quill_OnPragma(std::string_view name, std::string_view text) {
    // The semicolon has to go first, because it stands behind the closing quote that is stripped
    // next.
    text = Str_StripQuotes(Str_CutLastChar(text.substr(0, kMaxMessageLength), ';'));
    const std::string value = Str_ReplaceWithChar(text, "\\\\", '\\');
    if (name == "PRAGMA_PRINT") {
        Status_Print("%s", Str_Unescape(value).c_str());
    } else if (name == "PRAGMA_PATH") {
        Res_AddPath(value);
    } else if (name == "PRAGMA_RESOURCE") {
        Res_AddResource(value);
    } else if (name == "PRAGMA_PLUGIN") {
        if (Plugin_Open(value, PluginReport::kErrors)) Status_Print("\n%s opened", value.c_str());
    }
}

void Quill_OnPrintf(const char* text) {
    if (engine_state.console_mode || Engine_InMode(MODE_WINMAIN)) {
        // Adds a title bar and system menu to the window while keeping the style bits it already
        // has.
        SetWindowLongA(engine.hWnd, GWL_STYLE, GetWindowLongA(engine.hWnd, GWL_STYLE) | WS_CAPTION | WS_SYSMENU);
        Status_Print("%s", text);
    } else if (core_hooks.message_box) {
        core_hooks.message_box(text, "printf", MB_OK);
    } else {
        MessageBoxA(engine.hWnd, text, "printf", MB_OK);
    }
}

/// Stands in for every import that nothing supplies.
int32_t Quill_EmptyPrototypeStub() {
    // exchange returns the previous value, so the first call raises the error and later ones, even
    // for other missing functions, just return 0.
    if (!std::exchange(empty_prototype_reported, true)) Err_RaiseInScript(kErrEmptyPrototype);
    return 0;
}

void* Plugin_ResolveImport(const char* name) {
    if (void* function = Plugin_FindProc(name)) return function;
    // The name is logged here because the stub is shared by all missing imports and cannot tell
    // which one was called.
    Diag_Printf("\n%s: function not found", name);
    return reinterpret_cast<void*>(Quill_EmptyPrototypeStub);
}

/// An export of the engine's own library, for a function that the script function table does not hold.
void* OwnExport(const char* name) {
    HMODULE library = nullptr;
    // Finds the module by an address inside it, here that of a static table, since asking for the
    // module without a name would give the program's executable instead. The reference count stays
    // unchanged, so there is nothing to release.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &reinterpret_cast<const char&>(kBuiltinFunctions), &library);
    return FindExport<void>(library, name);
}

/// Binds the `extern` of a word that holds a pointer. A script that declares `ENTITY* player;` has a variable of its
/// own instead, which must not start out pointing at that word.
void DefineWord(quill::Module& module, const char* name, void* word) {
    // Empty when the script declares no such name, in which case there is nothing to bind.
    const std::optional<quill::ModuleVariable> variable = module.SymbolAddress(name);
    if (variable && !variable->type.Element().IsStruct()) module.DefineVariable(name, word);
}

}  // namespace

quill::CompilerHooks Quill_CompilerHooks() {
    // Allows the error about missing functions to be raised once more for the next program.
    empty_prototype_reported = false;
    return {Quill_OnMessage, Plugin_ResolveImport, Quill_OnPrintf, Quill_OnPragma};
}

void Quill_RegisterScriptFunctions(quill::Compiler& compiler) {
    for (const ScriptApiRow& row : ScriptApi_Table()) {
        if (row.VisibleToQuill()) compiler.RegisterFunction(row.name, row.function);
    }
    for (const ScriptApiRow& row : ScriptApi_Unlisted()) compiler.RegisterFunction(row.name, row.function);
    for (const BuiltinFunction& builtin : kBuiltinFunctions) {
        const ScriptApiRow* row = ScriptApi_Find(builtin.row);
        // Registers the function of the named row a second time under the plain name, so overload
        // 1 of sin is the function of sinv. An alias whose row is not found is left out.
        if (row) compiler.RegisterFunction(builtin.name, row->function, builtin.overload);
    }
    // Taken from the library's exports, as the function table has no row for it.
    compiler.RegisterFunction("txt_str", OwnExport("txt_str0"), 1);
    compiler.RegisterFunction("wait", reinterpret_cast<void*>(Quill_Wait));
    compiler.RegisterFunction("inkey", reinterpret_cast<void*>(Quill_Inkey));
    compiler.RegisterFunction("inchar", reinterpret_cast<void*>(Quill_Inchar));
}

void Quill_RegisterVariables(quill::Module& module) {
    for (size_t i = 0; i < std::size(engine.variables); ++i) {
        // The records and the block's variable pointers run in parallel: index i must mean the
        // same variable in both. Quill sees the names in lower case.
        module.DefineVariable(Str_Lower(EngVar_Records()[i].name), engine.variables[i]);
    }
    Quill_RegisterInputVariables([&](const char* name, void* address) { module.DefineVariable(name, address); });
    // Goes through DefineWord and not straight to the module, because a script may use the same
    // name for a variable of its own.
    for (const NamedPointer& pointer : EngineBlock_Pointers()) DefineWord(module, pointer.name, pointer.address);
}

}  // namespace tesmar
