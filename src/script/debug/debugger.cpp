// The WDL debugger: see debugger.h and stepping.h.
#include "script/debug/debugger.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/hooks.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/options.h"
#include "platform/fault_guard.h"
#include "script/compiled_program.h"
#include "script/debug/stepping.h"
#include "script/events/input_state.h"
#include "script/hooks.h"
#include "script/run/interpreter.h"
#include "script/run/kept_entities.h"
#include "script/tasks/inkey.h"
#include "script/tasks/scheduler.h"

namespace tesmar {
namespace {

enum ScanCode { kEscape = 1, kControl = 29, kLeftShift = 42, kRightShift = 54, kSpace = 57, kF10 = 68 };

struct DebuggerState {
    DebugPosition position;
    std::string previous_statement;
    bool step_done = false;
    bool holding = false;   // event functions that a paused frame calls must run through
    bool checking = false;  // and so must a function that the condition calls
};

DebuggerState state;

void Show(std::string_view text) { String_SetText(engine.debug_str, text); }

std::string Describe(const Instruction& node) {
    const std::string current = Str_Format("          <= %s", node.source.statement.c_str());
    if (state.previous_statement.empty()) return current;
    return Str_Format("%9.3f <= %s\n", Var_ToDouble(Wdl_LastResult()), state.previous_statement.c_str()) + current;
}

void LeaveSingleStep() {
    state.position = {};
    state.previous_statement.clear();
    Show("");
}

bool Hold(const Instruction& node) {
    state.position = {node.source.file, node.source.offset, node.source.line};
    state.step_done = true;
    while (ev::debug_mode > 0) {
        Show(ev::debug_external ? "" : Describe(node));
        if (ev::inkey_active) Inkey_Edit(Inkey_OpenString());
        if (!Debug_StepFrame()) return false;
        if (ev::debug_mode > kDebugPaused) {
            state.previous_statement = node.source.statement;
            Wdl_LastResult() = 0;
            ev::debug_mode = kDebugPaused;
            return true;
        }
    }
    if (ev::debug_mode < 0) ev::debug_mode = kDebugOff;
    state.step_done = true;
    LeaveSingleStep();
    return true;
}

void ReadStepKeys() {
    auto& pressed = Input_State().pressed.keys;
    const auto& held = Input_State().held.keys;
    if (std::exchange(pressed[kEscape], false)) ev::debug_mode = kDebugOff;
    if (!pressed[kSpace] && !pressed[kF10]) return;
    pressed[kSpace] = pressed[kF10] = false;
    ev::debug_mode = held[kControl] ? kDebugRun : held[kLeftShift] || held[kRightShift] ? kDebugStepInto : kDebugStep;
}

/// The first instruction on the line, or the one that follows it inside the same function.
Instruction* FindInstruction(const char* file, int32_t line) {
    for (ScriptFunction* function = Func_First(); function; function = function->next) {
        if (!function->body) continue;
        int32_t previous_line = function->body->instructions.front().source.line;
        for (Instruction& node : function->body->instructions) {
            const bool in_file = Str_EqualNoCase(Str_View(node.source.file), file);
            if (in_file && previous_line <= line && line <= node.source.line) return &node;
            previous_line = node.source.line;
        }
    }
    return nullptr;
}

}  // namespace

const DebugPosition& Debug_Position() { return state.position; }

void Debug_SetPosition(const DebugPosition& position) { state.position = position; }

bool& DebugBreakEnded() { return state.step_done; }

void Debug_Break() {
    if (ev::debug_mode < 0) return;
    Sys_Beep();
    ev::debug_mode = kDebugPaused;
}

void Debug_SetCondition(std::span<const uint8_t> code) {
    if (!state.checking) debug_condition = NativeCode(code);
}

void Debug_CheckCondition() {
    if (state.checking) return;
    if (ev::debug_mode < 0) return Debug_SetCondition({});
    const var last_result = Wdl_LastResult();
    bool holds = false;
    state.checking = true;
    const bool crashed = RunGuarded([&] { holds = debug_condition.Evaluate(0); }).has_value();
    state.checking = false;
    Wdl_LastResult() = last_result;
    if (holds) Debug_Break();
    if (!crashed) return;
    Debug_SetCondition({});
    Err_RaiseInScript(kErrCrash);
}

bool Debug_HoldAt(const Instruction& node) {
    if (state.holding || state.checking) return true;
    if (node.breakpoint) Debug_Break();
    if (ev::debug_mode <= 0) return true;
    state.holding = true;
    const bool goes_on = Hold(node);
    state.holding = false;
    return goes_on;
}

void Debug_Reset() {
    debug_condition = {};
    state = {};
}

bool Debug_StepFrame() {
    Msg_Pump();
    if (!Sched_IsOpen() || Engine_Aborting()) return false;
    if (Script_Hooks().update_input) Script_Hooks().update_input();

    KeptEntities kept;
    const std::array arguments{ev::_arg1, ev::_arg2, ev::_arg3, ev::_arg4};
    if (Script_Hooks().watch_text) Script_Hooks().watch_text();
    Frame_RunClient();
    kept.Restore();
    std::tie(ev::_arg1, ev::_arg2, ev::_arg3, ev::_arg4) = std::tuple_cat(arguments);
    ev::total_ticks = Var_Add(ev::total_ticks, ev::time_step);

    if (!ev::debug_external) ReadStepKeys();
    // The close request is the scheduler's to answer, and the scheduler is being held.
    if (engine_state.flags & STATE_CLOSE_REQUEST) ev::debug_mode = kDebugOff;
    return Sched_IsOpen();
}

int32_t Debug_ToggleBreakpoint(const char* file, int32_t line, bool set) {
    if (Path_Ext(Str_View(file)).empty()) return 0;
    if (!Path_HasExt(file, "c")) {
        Instruction* node = FindInstruction(file, line);
        if (node) node->breakpoint = set;
        return node ? 1 : 0;
    }
    const bool is_main = Str_EqualNoCase(file, Options_Get().main_file);
    if (!Script_Program() || !Script_Program()->SetBreakpoint(is_main ? "" : file, line, set)) return 0;
    return Engine_InMode(MODE_WINMAIN) ? 2 : 1;
}

}  // namespace tesmar
