// The life of the script runtime: see script.h.
#include "script/script.h"

#include <string>

#include "base/text.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/hooks.h"
#include "core/objects/object.h"
#include "core/state.h"
#include "script/debug/stepping.h"
#include "script/definitions/definition_loop.h"
#include "script/definitions/language.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/hooks.h"
#include "script/operands/operand.h"
#include "script/operands/pointers.h"
#include "script/run/activation.h"
#include "script/run/calls.h"
#include "script/run/interpreter.h"
#include "script/run/requests.h"
#include "script/tasks/inkey.h"
#include "script/tasks/scheduler.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Brings the script runtime up and down and links it to the engine core. `Wdl_Reset` clears what
// an earlier run left, installs the core's callbacks and enters the keywords; the predefined
// objects and constants build on that. Once the script has been parsed, `Wdl_StartScript` turns
// its functions into tasks, while `Wdl_ExecuteString` parses and runs a single command at once.
ScriptHooks hooks;

// Walks from the innermost call outwards, so a native function called from WDL is reported under
// the name of its nearest WDL caller.
const char* RunningFunctionName() {
    for (const Activation* call = current_activation; call; call = call->caller) {
        if (const ScriptFunction* function = Func_Record(call->function)) return function->name;
    }
    return nullptr;
}

const char* TaskFunctionName() {
    const TaskRecord* task = Sched_CurrentTask();
    return task && task->function ? Func_Name(task->function) : nullptr;
}

void ServeCore() {
    core_hooks.script_position = Wdl_ErrorPosition;
    core_hooks.wdl_function_name = RunningFunctionName;
    core_hooks.task_function_name = TaskFunctionName;
    // The handler is looked up when the core calls this, so one that the script sets later still
    // counts.
    core_hooks.call_on_exit = [] { Script_Call(Events().on_exit); };
    Obj_SetKindLookup(ObjectKind::kFunction,
                      {[](ObjectHandle handle) { return Func_FromId(static_cast<int32_t>(handle)); },
                       []() -> void* { return Func_First(); }});
}

}  // namespace

ScriptHooks& Script_Hooks() { return hooks; }

// Freeing comes first and the keywords last, so that nothing newly entered is freed again.
void Wdl_Reset() {
    Wdl_FreeAll();
    Syn_FreeAll();
    Wdl_ResetParser();
    Wdl_ResetPluginReport();
    Input_ClearKeyStates();
    Save_ResetRequests();
    Sched_ResetClock();
    ServeCore();
    Wdl_AddSettingKeywords();
    Wdl_AddVariableKeywords();
    Wdl_AddPointerKeywords();
    Wdl_AddFunctionKeywords();
}

bool Wdl_CreatePredefined() {
    Syn_InitPredefined();
    Key_StatePointers(engine.key_states);
    Event_SlotPointers(engine.event_slots);
    return Locals_Create();
}

void Wdl_DefineConstants() {
    for (const char* name : {"DEVELOP", "DIRECT3D", "CAPS_FLARE", "CAPS_COLOR", "CAPS_MIRROR", "CAPS_BEAM",
                             "CAPS_TERRAIN", "CAPS_PHYSICS"}) {
        Def_AddFlag(name);
    }
    // Two separate bits: a session that is both server and client gets both names.
    if (engine_state.net_mode & kNetServer) Def_AddFlag("SERVER");
    if (engine_state.net_mode & kNetClient) Def_AddFlag("CLIENT");
    if (Engine_InMode(MODE_LEVEL)) Def_AddFlag("WMB");
// Each entry of the included list expands to one `Def_AddNumber` call.
#define TESMAR_CONSTANT(name, value) Def_AddNumber(name, value);
#include "generated/wdl_constants.inc"
}

void Wdl_CheckEmptyFunctions() {
    Func_ReportEmpty();
    Func_FreezeCodeSize();
    Wdl_EndStartup();
}

void Wdl_StartScript() {
    void* main = Func_FindByName("main");
    if (main) {
        Sched_StartFunction(main);
        Diag_Printf("\nMain started");
    }
    for (ScriptFunction* function = Func_First(); function; function = function->next) {
        // `main` already runs by now; without this test it would start twice if it carried the
        // starter flag too.
        if (function == main || !(function->flags & kFunctionStarter)) continue;
        Sched_StartFunction(function);
        Diag_Printf("\n%s started", function->name);
    }
}

void Wdl_ExecuteString(const char* command) {
    if (Str_View(command).empty()) return;
    // Cleared so that the test after parsing sees this command's errors alone. The command `beep`
    // is parsed as `action console_ { beep`, a line break and `; }`, so a missing semicolon does
    // no harm.
    script_errors.count = 0;
    // On a line of its own, the end survives a comment in the command.
    const ParseResult result = Wdl_ParseDefinitions(Str_Format("action %s { %s\n; } ", kCommandFunction, command));
    if (result == ParseResult::kDone && script_errors.count == 0) Script_Run(Func_FindByName(kCommandFunction));
}

// Activations and tasks refer to functions, so they go before the functions do. `Func_FreeAll` is
// also told whether a call is still in progress.
void Wdl_FreeAll() {
    Activation_EndAll();
    Sched_Free();
    Inkey_Reset();
    Debug_Reset();
    Event_ClearSlots();
    Func_FreeAll(current_activation != nullptr);
}

}  // namespace tesmar
