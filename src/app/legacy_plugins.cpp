// Plugins read these records by offset.
#include "app/legacy_plugins.h"

#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/plugins.h"
#include "core/script_api.h"
#include "generated/api/debugger.h"
#include "script/operands/operand.h"

namespace tesmar {
namespace {

// Hands plugins one record holding a version, a table of functions and addresses inside the engine
// block. Plugin_InitLegacyInterface fills both structures and passes on only a pointer, which is
// why they live at namespace scope. The entries for me, you and pdi are addresses of engine
// fields, so later changes to those fields show through without another call.
constexpr int32_t kLegacyVersion = 511;

struct LegacyFunctions {
    WdlOperand* (*get_var)(const char* name);
    void* (*get_function)(const char* name);
    ENTITY** me;
    ENTITY** you;
    var (*call_by_name)(const void* name, var a, var b, var c, var d);
    int32_t is_pointer;  ///< Whether the last result of `get_var` holds the address of a pointer to its object.
    const ScriptApiRow* script_functions;
};

struct LegacyPluginInterface {
    int32_t version;
    LegacyFunctions* functions;
    void* reserved_before;
    void** direct_input;
    void* reserved_after;
};

LegacyFunctions functions;
LegacyPluginInterface legacy_interface;

/// The operand stays valid until the next call.
WdlOperand* Plugin_GetVar(const char* name) {
    static std::optional<WdlOperand> operand;
    operand = EngVar_Registered() ? Wdl_OperandForPlugin(Str_View(name)) : std::nullopt;
    // Unregistered variables end here just as an unknown name does, and is_pointer then keeps the
    // value of the last successful lookup.
    if (!operand) return nullptr;
    functions.is_pointer = (operand->flags & kOperandPointer) != 0;
    return &*operand;
}

void* Plugin_GetFunction(const char* name) {
    const ScriptApiRow* row = ScriptApi_Find(Str_View(name));
    return row ? row->function : nullptr;
}

}  // namespace

void Plugin_InitLegacyInterface() {
    // The address of the function table is taken once, at this moment, whereas Plugin_GetFunction
    // searches at each call.
    functions = {Plugin_GetVar,           Plugin_GetFunction, &engine.me, &engine.you, api::engine_callname4, 0,
                 ScriptApi_Table().data()};
    legacy_interface = {kLegacyVersion, &functions, nullptr, &engine.pdi, nullptr};
    Plugin_SetLegacyInterface(&legacy_interface);
}

}  // namespace tesmar
