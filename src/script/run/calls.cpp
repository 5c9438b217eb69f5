// The dispatch of script calls: see calls.h.
#include "script/run/calls.h"

#include <array>
#include <utility>

#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "core/plugins.h"
#include "platform/foreign_call.h"
#include "script/compiled_program.h"
#include "script/hooks.h"
#include "script/run/activation.h"
#include "script/run/interpreter.h"
#include "script/tasks/scheduler.h"

namespace tesmar {
namespace {

using Arguments = std::array<var, kMaxParameters>;

// Sorts each call by what the function turns out to be: an address without a record runs as native
// code, a record with the plugin flag goes to its bound entry, and other records go to the
// interpreter. Native callees run inside an Activation through `CallCode`. Callers that bring
// arguments pass through `CallWith`, which lends them to the argument variables around
// `Script_Run`. Event calls add an `EventScope`, whose state `Api_CheckLevelCall` reads later.
constexpr std::array<var*, kMaxParameters> kArgumentVariables{&ev::_arg1, &ev::_arg2, &ev::_arg3, &ev::_arg4};

bool in_event = false;

Arguments CurrentArguments() { return {ev::_arg1, ev::_arg2, ev::_arg3, ev::_arg4}; }

/// Nothing after a crash.
std::optional<var> CallCode(void* function, void* entry, const Arguments& arguments) {
    // Stays empty if the callee is cut short before the assignment, which is how callers tell a
    // crash from a returned 0.
    std::optional<var> value;
    Activation call{function};
    Activation_Run(call, [&] { value = Foreign_Call(entry, arguments[0], arguments[1], arguments[2], arguments[3]); });
    return value;
}

// A null function gives `ev::result` as it stands, and so does a callee that crashed, since only a
// returned value is stored there.
var CallCompiled(void* function) {
    if (!function) return ev::result;
    CompiledProgram* program = Script_Program();
    void* const outer = program ? program->CurrentFunction() : nullptr;
    if (program) program->SetCurrentFunction(function);
    if (const auto value = CallCode(function, function, CurrentArguments())) ev::result = *value;
    // The callee may have replaced the program, and `outer` would then be a function of the old
    // one.
    if (program && program == Script_Program() && outer) program->SetCurrentFunction(outer);
    return ev::result;
}

// Looks in the plugin opened last before the others, and keeps the entry found. The first lookup
// is silent, and a failure is left to the caller: `CallDll` raises an error, `Script_Call` just
// gives 0.
bool Script_BindDll(ScriptFunction& function) {
    const auto opened_last = reinterpret_cast<PluginHandle>(ev::dll_handle);
    if (!function.dll_entry) function.dll_entry = Plugin_GetProc(opened_last, function.name, PluginReport::kSilent);
    if (!function.dll_entry) function.dll_entry = Plugin_FindProc(function.name);
    return function.dll_entry != nullptr;
}

var CallDll(ScriptFunction& function) {
    if (Script_BindDll(function)) return CallCode(&function, function.dll_entry, CurrentArguments()).value_or(0);
    Err_Raise(kErrNotInPlugin, function.name);
    return 0;
}

/// The callee's locals are the same variables as its callers', whose values wait on the stack meanwhile.
var InterpretKeepingLocals(ScriptFunction& function) {
    // Saves as many locals as the callee has, not the caller, as only those get overwritten.
    // Without a running activation there is no caller to keep them for.
    const int count = current_activation && function.body ? function.body->local_count : 0;
    if (count == 0) return Wdl_Interpret(function);
    // Stack memory that lasts until this function returns, so the allocation can't move into a
    // helper.
    void* kept = __builtin_alloca(count * kLocalSize);
    Locals_Save(count, kept);
    const var value = Wdl_Interpret(function);
    if (Sched_IsOpen()) Locals_Restore(count, kept);
    return value;
}

// After the swap the array holds the earlier values. With `_arg1` at 3 and an argument of 5, the
// callee sees 5, the array keeps 3, and `_arg1` is 3 again afterwards. Variables past `count` are
// not touched.
template <size_t count>
var CallWith(void* function, std::array<var, count> arguments) {
    for (size_t i = 0; i < count; ++i) std::swap(arguments[i], *kArgumentVariables[i]);
    const var value = Script_Run(function);
    for (size_t i = 0; i < count; ++i) *kArgumentVariables[i] = arguments[i];
    return value;
}

/// Marks an event of a non-zero type for as long as it lives.
class EventScope {
public:
    explicit EventScope(var type) {
        if (type == 0) return;
        in_event = true;
        ev::event_type = type;
        in_engine_event = true;
        event_raiser = current_activation;
    }
    ~EventScope() {
        in_event = was_in_event_;
        // Only a nested event gets its type back; after the outermost one the type is 0.
        ev::event_type = was_in_event_ ? outer_type_ : 0;
        in_engine_event = was_in_engine_event_;
        event_raiser = outer_raiser_;
    }

private:
    // These initialisers run before the constructor's body and so catch the outer values before it
    // changes them.
    bool was_in_event_ = in_event;
    var outer_type_ = ev::event_type;
    bool was_in_engine_event_ = in_engine_event;
    Activation* outer_raiser_ = event_raiser;
};

}  // namespace

var Script_Call(void* function) {
    ScriptFunction* record = Func_Record(function);
    if (!record) return CallCompiled(function);
    if (!(record->flags & kFunctionDll)) return InterpretKeepingLocals(*record);
    // The three arguments after `me` are 0, not the current argument variables.
    return Script_BindDll(*record) ? CallCode(record, record->dll_entry, {Script_Value(engine.me)}).value_or(0) : 0;
}

var Script_Run(void* function) {
    ScriptFunction* record = Func_Record(function);
    // Compiled functions leave before anything is kept, so their changes to `me`, `you` and
    // `proc_mode` stay.
    if (!record) return CallCompiled(function);
    KeptEntities kept;
    const var proc_mode = ev::proc_mode;
    const var value = record->flags & kFunctionDll ? CallDll(*record) : InterpretKeepingLocals(*record);
    ev::proc_mode = proc_mode;
    kept.Restore();
    return value;
}

var Script_Call1(void* function, var a) { return CallWith(function, std::array{a}); }

var Script_Call2(void* function, var a, var b) { return CallWith(function, std::array{a, b}); }

var Script_Call3(void* function, var a, var b, var c) { return CallWith(function, std::array{a, b, c}); }

var Script_Call4(void* function, var a, var b, var c, var d) { return CallWith(function, std::array{a, b, c, d}); }

void Script_CallEvent(void* function, var event_type, var a, var b) {
    const EventScope event(event_type);
    // With `b` at 0, `_arg2` keeps its earlier value rather than becoming 0.
    b ? Script_Call2(function, a, b) : Script_Call1(function, a);
}

var Script_CallEntityEvent(void* function, ENTITY* me, ENTITY* you, var event_type) {
    const EventScope event(event_type);
    // Must come before `me` and `you` are set, or the event's own entities would be put back.
    KeptEntities kept;
    if (me) engine.me = me;
    if (you) engine.you = you;
    const var value = Script_Call2(function, Script_Value(me), Script_Value(you));
    kept.Restore();
    return value;
}

void* Script_CurrentFunction() {
    if (current_activation && Func_Record(current_activation->function)) return current_activation->function;
    return Script_Program() ? Script_Program()->CurrentFunction() : nullptr;
}

bool Api_CheckLevelCall() {
    // If the error does not stop the engine, the level check still follows, so one call can raise
    // both errors.
    if (in_event && current_activation && ev::warn_level > kVarOne) {
        Err_RaiseInScript(kErrDangerousInEvent);
        if (Engine_Aborting()) return false;
    }
    if (Script_Hooks().level_loaded && Script_Hooks().level_loaded()) return true;
    Err_RaiseInScript(kErrNoLevel);
    return !Engine_Aborting();
}

}  // namespace tesmar
