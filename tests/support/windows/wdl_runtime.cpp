// The script runtime alone: see wdl_runtime.h.
#include "support/windows/wdl_runtime.h"

#include <array>
#include <utility>

#include "api/function_table.h"
#include "core/diag/script_errors.h"
#include "core/hooks.h"
#include "core/keys.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/state.h"
#include "script/definitions/definition_loop.h"
#include "script/function.h"
#include "script/hooks.h"
#include "script/operands/operand.h"
#include "script/operands/pointers.h"
#include "script/run/calls.h"
#include "script/script.h"
#include "script/tasks/scheduler.h"

namespace tesmar {
namespace {

constexpr int kAnswerOk = 1;

// Scripts reach the position and the skills by the offsets in kStandInFields, not by the layout of
// ENTITY.
struct StandIn {
    ObjectHandle handle;
    VECTOR position;
    var skills[3];
};

constexpr WdlFieldDesc kStandInFields[] = {VarField("X", offsetof(StandIn, position)),
                                           ArrayField("SKILL", offsetof(StandIn, skills), 3)};

std::array<StandIn, 2> stand_ins;
std::vector<std::string> boxes;

void MakeStandIns() {
    for (size_t i = 0; i < stand_ins.size(); ++i) stand_ins[i] = {Handle_Make(ObjectKind::kEntity, i), {}, {}};
    Wdl_SetFieldTable(WdlType::kEntity, kStandInFields);
    Obj_SetKindLookup(ObjectKind::kEntity,
                      {[](ObjectHandle handle) -> void* { return &stand_ins.at(Handle_Index(handle)); }});
}

}  // namespace

WdlRuntime::WdlRuntime(int size_setting) {
    Core_Reset();
    Key_Reset();
    // The list outlives a runtime, so texts that an earlier test did not take are dropped here.
    boxes.clear();
    engine_state.start_mode = MODE_WDL;
    script_errors.pause_limit = 0;
    core_hooks.play_beep = [] { return true; };
    core_hooks.frame_client = nullptr;
    // Boxes are noted and answered at once, so a script error cannot hold up the test.
    core_hooks.message_box = [](const char* text, const char*, uint32_t) {
        boxes.emplace_back(text);
        return kAnswerOk;
    };
    Script_Hooks() = {};
    ScriptApi_Install(api::kFunctionTable, api::kWdlEntries, api::kUnlistedFunctions);
    Wdl_Reset();
    Sched_Init(size_setting);
    EngVar_RegisterAll();
    Wdl_CreatePredefined();
    Str_InitPredefined();
    Wdl_DefineConstants();
    MakeStandIns();
}

WdlRuntime::~WdlRuntime() {
    Wdl_FreeAll();
    Syn_FreeAll();
    Core_Reset();
}

bool WdlRuntime::Compile(std::string_view script) {
    Wdl_ParseDefinitions(script);
    Wdl_CheckEmptyFunctions();
    // The state changes to running even if the script had errors; only the result tells.
    engine_state.loading = false;
    engine_state.flags |= STATE_RUNNING;
    // One tick per frame, set by hand because no engine clock runs here.
    ev::time_frame = kVarOne;
    return script_errors.count == 0;
}

void WdlRuntime::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) Sched_Frame();
}

var WdlRuntime::Call(const char* function) { return Script_Run(Func_FindByName(function)); }

var& WdlRuntime::Variable(const char* name) {
    // The reference leads to the script's own storage, so a test can assign through it. `value()`
    // throws if the name yields nothing.
    return *static_cast<var*>(Wdl_ParseParameter(name, WdlType::kAny, false).value().address);
}

// The object behind the pointer is a StandIn: pass it on to the runtime, but do not read members
// of ENTITY through it.
ENTITY* WdlRuntime::Entity(int number) { return reinterpret_cast<ENTITY*>(&stand_ins.at(number)); }

std::vector<std::string> WdlRuntime::TakeBoxes() { return std::exchange(boxes, {}); }

}  // namespace tesmar
