// The interpreter: see interpreter.h.
#include "script/run/interpreter.h"

#include <cstring>
#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "script/debug/debugger.h"
#include "script/debug/stepping.h"
#include "script/hooks.h"
#include "script/run/activation.h"
#include "script/run/kept_entities.h"
#include "script/run/requests.h"
#include "script/run/runtime_routines.h"
#include "script/tasks/scheduler.h"

namespace tesmar {
namespace {

constexpr size_t kRequestNameLimit = 256;

std::array<var*, kMaxLocals> locals;
var last_result = 0;

/// The object whose field an indirect operand names; null, after error 1501, for a null pointer.
const std::byte* ObjectOf(const InstructionOperand& operand) {
    const auto* object = *static_cast<const std::byte* const*>(operand.address);
    if (!object) Err_RaiseInScript(kErrEmptyPointer);
    return object;
}

/// Null, after error 1501, for a field of a null pointer.
const var* Fetch(const InstructionOperand& operand) {
    if (!operand.address) return &operand.constant;
    if (!operand.indirect) return static_cast<const var*>(operand.address);
    const std::byte* object = ObjectOf(operand);
    if (!object) return nullptr;
    // A vector's worth, as some operands are read as vectors.
    if (Runtime_IsBeyondParticle(object, operand.offset, sizeof(VECTOR))) return Runtime_ParticleRead();
    return reinterpret_cast<const var*>(object + operand.offset);
}

/// A number in place of a vector is its x.
std::optional<VECTOR> FetchVector(const InstructionOperand& operand) {
    if (!operand.address) return VECTOR{operand.constant, 0, 0};
    const var* values = Fetch(operand);
    return values ? std::optional(VECTOR{values[0], values[1], values[2]}) : std::nullopt;
}

/// The text of operand 1, or null.
const char* FetchText(const Instruction& node) {
    if (node.literal) return node.literal->c_str();
    const var* value = Fetch(node.operands[0]);
    const auto* string = value ? reinterpret_cast<const STRING*>(*value) : nullptr;
    return string ? string->text : nullptr;
}

void Request(const Instruction& node) {
    ev::result = 0;
    const char* name = FetchText(node);
    const var* number = name ? Fetch(node.operands[1]) : nullptr;
    if (!number) return;
    if (std::strlen(name) >= kRequestNameLimit) return Err_RaiseInScript(kErrInvalidArguments);
    ScriptRequests& requests = Script_Requests();
    const uint32_t exit = requests.pending & kRequestExit;
    requests.file_name = name;
    requests.number = *number;
    requests.pending = node.mode;
    if (node.mode & (kRequestSave | kRequestSaveInfo | kRequestLoadInfo)) {
        if (Script_Hooks().process_request) Script_Hooks().process_request();
        requests.pending = 0;
    }
    requests.pending |= exit;
}

void Screenshot(const Instruction& node) {
    const char* name = FetchText(node);
    const var* number = name ? Fetch(node.operands[1]) : nullptr;
    if (!number) return;
    if (Script_Hooks().screenshot) Script_Hooks().screenshot(name, Var_ToInt(*number));
}

void Move(const Instruction& node) {
    const var* entity = Fetch(node.operands[0]);
    const auto relative = entity ? FetchVector(node.operands[1]) : std::nullopt;
    const auto absolute = relative ? FetchVector(node.operands[2]) : std::nullopt;
    if (!absolute || !*entity || !Script_Hooks().move) return;
    KeptEntities kept;
    engine.me = reinterpret_cast<ENTITY*>(*entity);
    Script_Hooks().move(&relative->x, &absolute->x);
    engine.me = kept.me;
}

void Emit(const Instruction& node) {
    const var* count = Fetch(node.operands[0]);
    const auto position = count ? FetchVector(node.operands[1]) : std::nullopt;
    const var* function = position ? Fetch(node.operands[2]) : nullptr;
    if (!function || !*count || !Script_Hooks().emit) return;
    Script_Hooks().emit(reinterpret_cast<void*>(*function), Var_ToInt(*count), &position->x);
}

/// The instructions that have no bearing on which one comes next.
void Perform(const Instruction& node, const Activation& run) {
    switch (node.opcode) {
        case Opcode::kLocal:
            for (int i = 0; i < kLocalElements; ++i) locals[node.mode][i] = node.operands[i].constant;
            return;
        case Opcode::kRequest: return Request(node);
        case Opcode::kScreenshot: return Screenshot(node);
        case Opcode::kMove: return Move(node);
        case Opcode::kEmit: return Emit(node);
        case Opcode::kBeep: return Sys_Beep();
        case Opcode::kProcLate: static_cast<ScriptFunction*>(run.function)->flags |= kFunctionLate; return;
        case Opcode::kExclusiveEntity: return Sched_KillMatching(engine.me, nullptr);
        case Opcode::kExclusiveGlobal: return Sched_KillMatching(nullptr, run.function);
        case Opcode::kBreakpoint: return Debug_Break();
        case Opcode::kBreakpointOn:
            return Debug_SetCondition(run.body->code.Bytes().subspan(node.code_offset, node.code_size));
        default: return;
    }
}

/// The instruction after one that is neither an expression, a condition nor a jump; null ends the run.
const Instruction* ExecuteOther(const Instruction& node, const Activation& run) {
    switch (node.opcode) {
        case Opcode::kReturn: return nullptr;
        case Opcode::kExit:
            Script_Requests().pending |= kRequestExit;
            if (const char* text = FetchText(node)) Script_Requests().exit_text = text;
            last_result = 1;
            return nullptr;
        default: Perform(node, run); return &node + 1;
    }
}

/// The instruction to go on with; null ends the run. Loops are made of the three kinds tested here, which take a
/// compare each rather than a jump table: an indirect jump costs far more where the processor is emulated.
const Instruction* Execute(const Instruction& node, const Activation& run) {
    const FunctionBody& body = *run.body;
    switch (node.opcode) {
        case Opcode::kExpression:
            // Only whether the target's pointer is null: the compiled code reaches the field itself.
            if (node.operands[0].indirect && !ObjectOf(node.operands[0])) return nullptr;
            last_result = body.code.Evaluate(node.code_offset);
            if (debug_condition) Debug_CheckCondition();
            return &node + 1;
        case Opcode::kCondition:
            last_result = body.code.Evaluate(node.code_offset);
            return last_result ? &node + 1 : &body.instructions[node.target];
        case Opcode::kJump:
            // After an abort `wait` does nothing, so a loop would spin.
            return Engine_Aborting() ? nullptr : &body.instructions[node.target];
        default: return ExecuteOther(node, run);
    }
}

void Walk(Activation& run, const Instruction* node) {
    // MAX_LOOPS is compared as it is stored, so each unit allows 1024 instructions.
    for (int32_t count = 0; node && !run.ended; ++count) {
        run.node = node;
        if (count > ev::max_loops) [[unlikely]] {
            Err_Raise(kErrEndlessLoop, static_cast<ScriptFunction*>(run.function)->name);
            count = 0;
        }
        if (node->breakpoint || ev::debug_mode > 0) [[unlikely]] {
            if (node != &run.body->instructions.back() && !Debug_HoldAt(*node)) run.ended = true;
        }
        if (!run.ended) node = Execute(*node, run);
    }
}

}  // namespace

var Wdl_Interpret(ScriptFunction& function, const Instruction* start) {
    FunctionBody* body = function.body;
    if (!body) return 0;
    Activation run{&function, body};
    ++body->active_runs;
    Activation_Run(run, [&] { Walk(run, start ? start : body->instructions.data()); });
    if (--body->active_runs == 0 && body != function.body) Func_ReleaseReplacedBody(body);
    return last_result;
}

var& Wdl_LastResult() { return last_result; }

bool Locals_Create() {
    WdlVariable* local = Var_CreateLocals();
    if (!local) return false;
    for (var*& values : locals) values = std::exchange(local, local->next)->Values().data();
    return true;
}

void Locals_Save(int count, void* to) {
    for (int i = 0; i < count; ++i) std::memcpy(static_cast<std::byte*>(to) + i * kLocalSize, locals[i], kLocalSize);
}

void Locals_Restore(int count, const void* from) {
    for (int i = 0; i < count; ++i)
        std::memcpy(locals[i], static_cast<const std::byte*>(from) + i * kLocalSize, kLocalSize);
}

}  // namespace tesmar
