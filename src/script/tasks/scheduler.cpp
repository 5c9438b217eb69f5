// The scheduler: see scheduler.h and wait.h.
#include "script/tasks/scheduler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/timer.h"
#include "script/compiled_program.h"
#include "script/function.h"
#include "script/hooks.h"
#include "script/run/activation.h"
#include "script/run/calls.h"
#include "script/run/interpreter.h"
#include "script/tasks/inkey.h"
#include "script/tasks/task_buffer.h"
#include "script/tasks/wait.h"

namespace tesmar {
namespace {

constexpr size_t kBufferBytesPerMegabyte = 98304;
constexpr uint32_t kProcModeBits = kTaskEarly | kTaskLate | kTaskGlobal;
constexpr int kStatusTasksPerLine = 4;

/// The system's timer costs more than a small task does, so tasks are timed in processor cycles.
uint64_t Cycles() { return __builtin_ia32_rdtsc(); }

/// An entity's action that is running right now, and so has no record that its entity's removal could kill.
struct RunningAction {
    const void* function;
    const ENTITY* entity;
    bool orphaned = false;  // it has removed its own entity
};

struct Scheduler {
    TaskBuffer current;
    TaskBuffer next;
    TaskRecord* resumed = nullptr;
    bool running = false;
    std::vector<RunningAction> actions;  // innermost last

    TaskRecord slowest{};
    uint64_t slowest_cycles = 0;
    uint64_t cycles_at_start = 0;
    double time_at_start = 0;
};

Scheduler scheduler;

// Changes whenever the records are dropped, which a task can do to the very run that resumed it.
uint32_t generation = 0;

const char* NameOf(const TaskRecord& task) {
    return (task.flags & kTaskNative) && task.native.name ? task.native.name : Func_Name(task.function);
}

TaskRecord* Add(const TaskRecord& header, size_t payload_size) {
    TaskRecord* task = scheduler.next.Add(header, payload_size);
    if (!task) [[unlikely]]
        Err_Raise(kErrTooManyFunctions, NameOf(header));
    return task;
}

// Every waiting task goes once a frame from its record back into its function, and from `wait` to a new record. The
// steps on that way are inline: where the processor is emulated, a call and its return cost more than their work.

/// Adds the task of a function that waits or starts. An action that has removed its own entity ends here.
inline TaskRecord* AddWaiting(TaskRecord& header, size_t payload_size) {
    if (!scheduler.actions.empty() && scheduler.actions.back().function == header.function) {
        const RunningAction& action = scheduler.actions.back();
        if (action.orphaned && !header.me && !(header.flags & kTaskGlobal)) return nullptr;
        if (!action.orphaned && header.me == action.entity) header.flags |= kTaskAction;
    }
    return Add(header, payload_size);
}

template <typename Run>
void RunAction(const void* function, const ENTITY* entity, Run run) {
    const size_t depth = scheduler.actions.size();
    scheduler.actions.push_back({function, entity});
    run();
    scheduler.actions.resize(std::min(depth, scheduler.actions.size()));
}

inline TaskRecord* AddWdlTask(TaskRecord& header, ScriptFunction& function, const Instruction* waiting,
                              const Instruction* resume) {
    header.function = &function;
    header.flags |= function.flags;
    header.waiting_node = waiting;
    header.resume_node = resume;
    const int local_count = function.body->local_count;
    TaskRecord* task = AddWaiting(header, local_count * kLocalSize);
    if (task && local_count > 0) Locals_Save(local_count, task + 1);
    return task;
}

TaskRecord* AddNativeTask(TaskRecord header, std::span<const std::byte> frame) {
    header.flags |= static_cast<uint32_t>(Int_Abs(std::exchange(ev::proc_mode, 0))) & kProcModeBits;
    header.size = sizeof header + frame.size();
    TaskRecord* task = AddWaiting(header, frame.size());
    if (task) std::ranges::copy(frame, task->Payload().begin());
    return task;
}

template <typename Visit>
void ForEachLiveTask(Visit visit) {
    for (const TaskBuffer* buffer : {&scheduler.next, &scheduler.current}) {
        for (TaskRecord* task = buffer->First(); task != buffer->End(); task = task->next) {
            if (task->function) visit(*task);
        }
    }
}

void Finish(TaskRecord& task) {
    task.function = nullptr;
    task.counter = 0;
}

void Defer(TaskRecord& task) {
    const std::span<const std::byte> payload = task.Payload();
    TaskRecord* copy = Add(task, payload.size());
    if (copy && !payload.empty()) std::memcpy(copy + 1, payload.data(), payload.size());
}

void ResumeNative(TaskRecord& task) {
    CompiledProgram* program = Script_Program();
    if (program) program->SetCurrentFunction(task.function);
    Activation call{task.function};
    if (task.flags & kTaskFunctionPointer) {
        Activation_Run(call,
                       [&] { reinterpret_cast<void (*)(ENTITY*, ENTITY*)>(task.resume_address)(task.me, task.you); });
    } else if (program) {
        ev::proc_mode = static_cast<var>(task.flags & kProcModeBits);
        Activation_Run(call,
                       [&] { program->ResumeFrame(task.resume_address, task.Payload(), task.native.resume_offset); });
    }
    // The mode of a function that has ended without waiting again is not the next task's.
    ev::proc_mode = 0;
}

inline void ResumeWdl(TaskRecord& task) {
    auto& function = *static_cast<ScriptFunction*>(task.function);
    ev::_arg1 = task.arguments[0];
    ev::_arg2 = task.arguments[1];
    ev::_arg3 = task.arguments[2];
    ev::_arg4 = task.arguments[3];
    if (function.body->local_count > 0) Locals_Restore(function.body->local_count, &task + 1);
    Wdl_Interpret(function, task.resume_node);
}

void Resume(TaskRecord& task) {
    engine.me = task.me;
    engine.you = task.you;
    scheduler.resumed = &task;
    void* const function = task.function;  // the task may kill itself
    const uint64_t start = Cycles();
    const auto run = [&] { (task.flags & kTaskNative) ? ResumeNative(task) : ResumeWdl(task); };
    (task.flags & kTaskAction) ? RunAction(function, task.me, run) : run();
    const uint64_t cycles = Cycles() - start;
    if (!std::exchange(scheduler.resumed, nullptr) || cycles <= scheduler.slowest_cycles) return;
    scheduler.slowest_cycles = cycles;
    scheduler.slowest = task;
    scheduler.slowest.function = function;
}

/// Counts the task's wait down by one frame.
bool IsDue(TaskRecord& task) {
    if (task.flags & kTaskInkey) return Inkey_Edit(Str_ForHandle(task.counter));
    if (task.counter >= kVarOne) {
        task.counter -= kVarOne;
        return false;
    }
    if (task.counter >= 0 || task.counter > -std::min(ev::time_frame, kVarOne)) return true;
    task.counter = std::min(Var_Add(task.counter, ev::time_frame), 0);
    return false;
}

void Step(TaskRecord& task) {
    if (ev::freeze_mode >= 2 * kVarOne || (ev::freeze_mode >= kVarOne && task.me)) return Defer(task);
    ev::num_actions += kVarOne;
    IsDue(task) ? Resume(task) : Defer(task);
}

/// Steps the tasks whose flags have `value` under `mask`. False when one of them has dropped the records.
bool RunPass(uint32_t mask, uint32_t value) {
    if (value != 0 && !scheduler.current.MayHold(value)) return true;
    const uint32_t this_generation = generation;
    for (TaskRecord* task = scheduler.current.First(); task != scheduler.current.End(); task = task->next) {
        if (!task->function || (task->flags & mask) != value) continue;
        Step(*task);
        if (generation != this_generation) return false;
        task->function = nullptr;
    }
    return true;
}

std::string LabelOf(const TaskRecord& task) {
    const bool has_entity = task.me && Script_Hooks().entity_label;
    return (has_entity ? Str_Format("%s:", Script_Hooks().entity_label(task.me)) : "") + NameOf(task);
}

double SlowestMilliseconds() {
    const double seconds_per_cycle =
        (App_Time() - scheduler.time_at_start) / static_cast<double>(Cycles() - scheduler.cycles_at_start);
    return static_cast<double>(scheduler.slowest_cycles) * seconds_per_cycle * 1000;
}

/// Clears the `me` and `you` that calls under way will restore, where `is_gone`.
template <typename Predicate>
void ForgetInCallers(Predicate is_gone) {
    const auto forget = [&](auto& holder) {
        if (is_gone(holder.me)) holder.me = nullptr;
        if (is_gone(holder.you)) holder.you = nullptr;
    };
    for (KeptEntities* kept = KeptEntities::innermost; kept; kept = kept->outer) forget(*kept);
    forget(scheduler.slowest);
}

}  // namespace

void Sched_Init(int32_t nexus_megabytes) {
    Sched_Free();
    scheduler.current = TaskBuffer(nexus_megabytes * kBufferBytesPerMegabyte);
    scheduler.next = TaskBuffer(nexus_megabytes * kBufferBytesPerMegabyte);
    scheduler.cycles_at_start = Cycles();
    scheduler.time_at_start = App_Time();
}

void Sched_Free() {
    ++generation;
    scheduler = {};
}

bool Sched_IsOpen() { return static_cast<bool>(scheduler.next); }

void Sched_Reset() {
    ++generation;
    scheduler.current.Clear();
    scheduler.next.Clear();
    scheduler.resumed = nullptr;
    // A function that loads a game goes on in it, and so do the functions that called it. The runs inside which the
    // engine raised the event that loads, such as the task whose move met an entity, belong to the game that the loaded
    // tasks replace.
    for (Activation* call = in_engine_event ? event_raiser : nullptr; call; call = call->caller)
        call->superseded = true;
}

bool Sched_KeepsWaits() { return !current_activation || !current_activation->superseded; }

TaskBuffer& Sched_NextBuffer() { return scheduler.next; }

var Wait_CounterForTicks(int64_t ticks) {
    return static_cast<var>(std::min<int64_t>(ev::time_step - std::min<int64_t>(ticks, kLongestWait), 0));
}

void Sched_Suspend(var counter, uint32_t flags) {
    Activation* run = current_activation;
    if (!run || !run->body || std::exchange(run->ended, true)) return;
    auto& function = *static_cast<ScriptFunction*>(run->function);
    if (function.body != run->body) return;  // replaced meanwhile, and about to be freed
    if (run->superseded) return;
    TaskRecord header{};
    header.counter = counter;
    header.flags = flags;
    header.me = engine.me;
    header.you = engine.you;
    header.arguments[0] = ev::_arg1;
    header.arguments[1] = ev::_arg2;
    header.arguments[2] = ev::_arg3;
    header.arguments[3] = ev::_arg4;
    AddWdlTask(header, function, run->node, run->node + 1);
}

void Wdl_EndRun() {
    if (current_activation) current_activation->ended = true;
}

void Sched_AddNativeTask(void* resume_address, std::span<const std::byte> frame, int32_t resume_offset, var counter,
                         uint32_t flags, void* function, const char* name) {
    if (!Sched_KeepsWaits()) {
        ev::proc_mode = 0;
        return;
    }
    TaskRecord header{};
    header.function = function;
    header.counter = counter;
    header.flags = flags | kTaskNative;
    header.resume_address = resume_address;
    header.me = engine.me;
    header.you = engine.you;
    header.native = {resume_offset, name};
    AddNativeTask(header, frame);
}

void Sched_StartFunction(void* function) {
    const bool is_wdl = Func_IsWdl(function);
    Sched_StartFunctionMeYou(function, is_wdl ? nullptr : engine.me, is_wdl ? nullptr : engine.you);
}

void Sched_StartFunctionMeYou(void* function, ENTITY* me, ENTITY* you, uint32_t flags) {
    TaskRecord header{};
    header.flags = flags;
    header.me = me;
    header.you = you;
    if (ScriptFunction* record = Func_Record(function)) {
        const Instruction* first = record->body ? record->body->instructions.data() : nullptr;
        if (first) AddWdlTask(header, *record, first, first);
    } else if (function) {
        header.function = header.resume_address = function;
        header.flags |= kTaskNative | kTaskFunctionPointer;
        AddNativeTask(header, {});
    }
}

void Sched_CallAction(void* action, ENTITY* entity) {
    RunAction(action, entity, [&] { Script_CallEntityEvent(action, entity, engine.me, 0); });
}

void Sched_KillMatching(const ENTITY* me, const void* function) {
    if (!me && !function) return;
    ForEachLiveTask([&](TaskRecord& task) {
        if (me && task.me != me) return;
        if (function ? task.function == function : !(task.flags & kTaskGlobal)) Finish(task);
    });
}

void Sched_KillAll() { ForEachLiveTask(Finish); }

int32_t Sched_CountInstances(const void* function) {
    int32_t count = 0;
    ForEachLiveTask([&](const TaskRecord& task) { count += task.function == function; });
    return count;
}

void Sched_ForgetObject(const void* object) {
    for (RunningAction& action : scheduler.actions) action.orphaned |= action.entity == object && engine.me == object;
    ForEachLiveTask([object](TaskRecord& task) {
        if (task.me == object) task.me = nullptr;
        if (task.you == object) task.you = nullptr;
    });
    if (scheduler.resumed && scheduler.resumed->me == object) scheduler.resumed->me = nullptr;
    ForgetInCallers([object](const ENTITY* entity) { return entity == object; });
}

void Sched_ForgetCallers() {
    if (scheduler.resumed) scheduler.resumed->me = nullptr;
    ForgetInCallers([](const ENTITY*) { return true; });
}

void Sched_ForEachTask(const std::function<void(TaskRecord&)>& visit) { ForEachLiveTask(visit); }

const TaskRecord* Sched_CurrentTask() { return scheduler.resumed; }

void Sched_PrintStatus() {
    int count = 0;
    ForEachLiveTask([&](const TaskRecord& task) {
        Diag_Printf("%s%s ", count++ % kStatusTasksPerLine == 0 ? "\n" : "", LabelOf(task).c_str());
    });
    Diag_Printf("\nMaximum Time: %s => %.6f", LabelOf(scheduler.slowest).c_str(), SlowestMilliseconds());
}

bool Sched_RunTasks() {
    // A task that runs a frame of its own must not swap the buffer that it lies in.
    if (std::exchange(scheduler.running, true)) return true;
    std::swap(scheduler.current, scheduler.next);
    scheduler.next.Clear();
    scheduler.slowest = {};
    scheduler.slowest_cycles = 0;
    constexpr uint32_t kOrder = kTaskEarly | kTaskLate;
    if (RunPass(kTaskEarly, kTaskEarly) && RunPass(kOrder, 0)) RunPass(kOrder, kTaskLate);
    scheduler.current.Clear();
    scheduler.running = false;
    engine.me = engine.you = nullptr;
    return Sched_IsOpen();
}

bool Sched_IsRunningTasks() { return scheduler.running; }

}  // namespace tesmar
