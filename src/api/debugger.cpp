// The functions through which plugins and debuggers find, call and step through what a script has defined.
#include "generated/api/debugger.h"

#include "api/arguments.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/script_api.h"
#include "script/compiled_program.h"
#include "script/debug/debugger.h"
#include "script/function.h"
#include "script/operands/operand.h"
#include "script/run/calls.h"
#include "script/run/interpreter.h"
#include "script/tasks/scheduler.h"

namespace tesmar::api {
namespace {

constexpr int kPointerType = 16;

// Skips an output pointer that is not usable, so callers may pass null for what they do not want,
// as engine_getobj does for the type.
template <class T>
void Output(T* output, T value) {
    if (Ptr_IsValid(output)) *output = value;
}

void Output(char** output, const char* text) { Output<char*>(output, const_cast<char*>(text)); }

// A variable of type 3 gives 3, and a pointer to that type 3 + 16 = 19. The two ranges stay apart
// only while plain type numbers are below 16.
int TypeCode(const CompiledVariable& variable) {
    return static_cast<int>(variable.type) + (variable.is_pointer ? kPointerType : 0);
}

/// The address of a variable or field; for an object, or a pointer to one, the object.
void* WdlValue(const char* name) {
    const auto operand = Wdl_OperandForPlugin(name);
    if (!operand || !(operand->flags & (kOperandPointer | kOperandIndirect)))
        return operand ? operand->address : nullptr;
    // The operand's address holds a pointer here, so it is followed once before the field offset
    // is added: an object at 1000 with offset 8 gives 1008. A null pointer stays null instead of
    // turning into address 8.
    auto* object = *static_cast<std::byte**>(operand->address);
    return object ? object + operand->field_offset : nullptr;
}

}  // namespace

// The type is set to 0 before the lookup, so a caller never reads a stale one after a failure. It
// stays 0 in WDL mode too, where WdlValue resolves the name; only a variable of the compiled
// program gets a type code.
void* engine_getvar(const void* name, int* type) {
    const char* text = Str_Arg(name);
    Output(type, 0);
    if (!text) return nullptr;
    if (Engine_InMode(MODE_WDL)) return WdlValue(text);
    const auto variable = Script_Program() ? Script_Program()->FindVariable(text) : std::nullopt;
    if (!variable) return nullptr;
    Output(type, TypeCode(*variable));
    return variable->Target();
}

void* engine_getobj(const void* name) { return engine_getvar(name, nullptr); }

// Gives null in every case.
void* engine_getlocalvar() { return nullptr; }

// The reverse of engine_getvar: from an address to a name. Without a match the outputs are left
// untouched. The result is the variable's own address, where engine_getvar gives its Target().
void* engine_getvarinfo(void* address, char** name, int* type, char** type_name) {
    const auto variable = Script_Program() ? Script_Program()->VariableAt(address) : std::nullopt;
    if (!variable) return nullptr;
    Output(name, variable->name);
    Output(type, TypeCode(*variable));
    Output(type_name, variable->type_name);
    return variable->address;
}

// Searches the table of engine functions. Functions that a script defines are found by
// engine_getscript.
void* engine_getfunc(const void* name) {
    const char* text = Str_Arg(name);
    const ScriptApiRow* row = text ? ScriptApi_Find(text) : nullptr;
    return row ? row->function : nullptr;
}

// A function of the compiled program wins over one of the same name that Func_FindByName would
// find.
void* engine_getscript(const void* name) {
    const char* text = Str_Arg(name);
    void* compiled = text && Script_Program() ? Script_Program()->FindFunction(text) : nullptr;
    return compiled ? compiled : Func_FindByName(text);
}

// A null address stands for the function that the program is running now.
void* engine_getscriptinfo(void* address, char** name) {
    const CompiledProgram* program = Script_Program();
    const auto function = program ? program->FunctionAt(address ? address : program->CurrentFunction()) : std::nullopt;
    if (!function) return nullptr;
    Output(name, function->name);
    return function->start;
}

// Index counts from 0. If no task has that index, the result is null and the outputs keep their
// values.
void* engine_gettaskinfo(int index, char** name, ENTITY** me) {
    void* function = nullptr;
    int position = 0;
    Sched_ForEachTask([&](const TaskRecord& task) {
        // The callback has no way to end the walk, so it counts every task and acts on one. For
        // index 2 the first two tasks return here and the third is reported.
        if (position++ != index) return;
        function = task.function;
        Output(name, Func_Name(task.function));
        Output(me, task.me);
    });
    return function;
}

var engine_getversion() { return ev::version; }

// Looks the name up on each call. A plugin that calls often can keep the result of
// engine_getscript and use engine_callscript4.
var engine_callname4(const void* name, var a, var b, var c, var d) {
    return Script_Call4(engine_getscript(name), a, b, c, d);
}

var engine_callscript4(void* script, var a, var b, var c, var d) { return Script_Call4(script, a, b, c, d); }

// Without a compiled program no output is written. While debug_mode is 0 or less only the file is
// written, as null, which tells the caller that there is no position.
var engine_debugposition(char** file, int* offset, int* line) {
    if (!Script_Program()) return 0;
    if (ev::debug_mode <= 0) {
        Output<char*>(file, nullptr);
        return 0;
    }
    Output(file, Debug_Position().file);
    Output(offset, Debug_Position().offset);
    Output(line, Debug_Position().line);
    return Wdl_LastResult();
}

int engine_debugbreakpoint(const void* file, int line, int set) {
    return Script_Program() ? Debug_ToggleBreakpoint(Str_ArgOrNull(file), line, set != 0) : 0;
}

// The end of the break and the new debug_mode are recorded first, whichever kind of script is
// running. Outside MODE_WINMAIN that is all, and the result is 1. For a compiled program, modes 2
// and 3 reach DebugStep as 1 and 2, while 0 and 1 go unchanged.
int engine_debugstep(int mode) {
    DebugBreakEnded() = false;
    ev::debug_mode = Var_FromInt(mode);
    if (!Engine_InMode(MODE_WINMAIN)) return 1;
    // The Quill debugger has no mode for pausing, so its steps are numbered one lower.
    return Script_Program() ? Script_Program()->DebugStep(mode >= 2 ? mode - 1 : mode) : 0;
}

}  // namespace tesmar::api
