// The task section of a saved game. Addresses are stored as handles and offsets, and each is checked against the
// running script when it comes back, because the scheduler will jump to it. One reader serves the check and the
// restore, so that the two cannot disagree about what fits.
#include <algorithm>
#include <array>

#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "core/objects/handle.h"
#include "core/objects/strings.h"
#include "script/compiled_program.h"
#include "script/function.h"
#include "script/operands/pointers.h"
#include "script/run/interpreter.h"
#include "script/tasks/inkey.h"
#include "script/tasks/scheduler.h"
#include "script/tasks/task_buffer.h"

namespace tesmar {
namespace {

void WriteEntities(ByteWriter& out, const TaskRecord& task) {
    out.U32(Obj_Handle(task.me));
    out.U32(Obj_Handle(task.you));
}

void Sched_SaveTask(ByteWriter& out, TaskRecord& task) {
    out.I32(Func_ToHandle(task.function));
    out.U32(task.flags);
    if (task.flags & kTaskNative) {
        out.U32(task.size);
        out.I32(task.counter);
        out.I32(Func_ToHandle(task.resume_address));
        WriteEntities(out, task);
        out.I32(task.native.resume_offset);
    } else {
        out.I32(task.counter);
        out.I32(static_cast<int32_t>(task.resume_node - Func_Record(task.function)->body->instructions.data()));
        WriteEntities(out, task);
        for (var argument : task.arguments) out.I32(argument);
    }
    out.Append(task.Payload().data(), task.Payload().size());
}

constexpr uint32_t kSavedFlags =
    kTaskEarly | kTaskLate | kTaskGlobal | kTaskNative | kTaskInkey | kTaskFunctionPointer | kTaskAction;

/// `me` and `you` of a task, as the file names them.
struct SavedEntities {
    ObjectHandle me, you;
};

ENTITY* EntityFor(ObjectHandle handle) { return static_cast<ENTITY*>(Obj_FromTypedHandle(WdlType::kEntity, handle)); }

/// Gives the size of the locals that follow.
std::optional<size_t> ReadWdlHeader(ByteReader& in, TaskRecord& task, SavedEntities& entities) {
    const ScriptFunction* function = Func_Record(task.function);
    task.counter = in.I32();
    const uint32_t position = in.U32();
    if (!function || !function->body || position >= function->body->instructions.size()) return std::nullopt;
    task.waiting_node = task.resume_node = &function->body->instructions[position];
    entities = in.Read<SavedEntities>();
    for (var& argument : task.arguments) argument = in.I32();
    return function->body->local_count * kLocalSize;
}

/// Gives the size of the frame that follows. A compiled function goes on only where it can have stopped: at its start,
/// if it has yet to run, or behind one of its calls that suspend it.
std::optional<size_t> ReadNativeHeader(ByteReader& in, TaskRecord& task, SavedEntities& entities) {
    const CompiledProgram* program = Script_Program();
    task.size = in.U32();
    task.counter = in.I32();
    const uint32_t resume = in.U32();
    entities = in.Read<SavedEntities>();
    in.Skip(sizeof task.native.resume_offset);
    if (!program || resume >= program->Code().size()) return std::nullopt;

    std::byte* address = &program->Code()[resume];
    const auto function = program->FunctionAt(address);
    if (!function || function->start != task.function) return std::nullopt;
    const bool unstarted = task.flags & kTaskFunctionPointer;
    const size_t frame_size = unstarted ? 0 : function->frame_size;
    if (task.size != sizeof task + frame_size) return std::nullopt;
    if (unstarted ? address != task.function : !program->MaySuspendAt(address)) return std::nullopt;
    task.resume_address = address;
    task.native = {static_cast<int32_t>(address - program->DataArea()), nullptr};
    return frame_size;
}

/// Reads one task; `restore` adds it to the scheduler. A task whose entities are gone would run without them: while
/// checking that refuses the section, and while restoring, which happens only when the load has changed the level and
/// its entities with it, the task is left out.
bool ReadTask(ByteReader& in, const EntityTest& comes_back, bool restore) {
    TaskRecord header{};
    header.function = Func_FromHandle(in.I32());
    header.flags = in.U32();
    SavedEntities entities{};
    const auto size =
        header.flags & kTaskNative ? ReadNativeHeader(in, header, entities) : ReadWdlHeader(in, header, entities);
    if (!size || (header.flags & ~kSavedFlags)) return false;
    const ByteSpan payload = in.Take(*size);
    if (!in.Ok()) return false;

    const bool present = std::ranges::all_of(std::array{entities.me, entities.you}, [&](ObjectHandle handle) {
        return handle == kNoHandle || comes_back(handle);
    });
    if (!present) return restore;
    if (!restore) return true;
    header.me = EntityFor(entities.me);
    header.you = EntityFor(entities.you);
    TaskRecord* task = Sched_NextBuffer().Add(header, *size);
    if (task) std::ranges::copy(std::as_bytes(payload), task->Payload().begin());
    return task != nullptr;
}

/// Reads the section up to its tasks, and gives them.
std::optional<ByteReader> ReadTaskList(var& inkey_active) {
    inkey_active = SaveBuf_GetInt();
    ByteReader tasks = SaveBuf_Reader().Sub(SaveBuf_Reader().U32());
    if (!SaveBuf_Ok()) return std::nullopt;
    return tasks;
}

/// The running task is left out, since it has gone past its record. So is a command, which no other run can have.
bool IsSaved(const TaskRecord& task) {
    return &task != Sched_CurrentTask() && Func_ToHandle(task.function) != 0 &&
           task.function != Func_FindByName(kCommandFunction);
}

}  // namespace

void Sched_SaveTasks() {
    ByteWriter tasks;
    Sched_ForEachTask([&](TaskRecord& task) {
        if (IsSaved(task)) Sched_SaveTask(tasks, task);
    });
    SaveBuf_PutInt(ev::inkey_active);
    SaveBuf_PutInt(static_cast<int32_t>(tasks.Size()));
    SaveBuf_Writer().Append(tasks.Data());
}

bool Sched_CheckTasks(const EntityTest& comes_back) {
    var inkey_active;
    std::optional<ByteReader> tasks = ReadTaskList(inkey_active);
    if (!tasks) return false;
    while (!tasks->AtEnd()) {
        if (!ReadTask(*tasks, comes_back, false)) return false;
    }
    return true;
}

bool Sched_LoadTasks() {
    var inkey_active;
    std::optional<ByteReader> tasks = ReadTaskList(inkey_active);
    if (!tasks) return false;
    Sched_Reset();
    Inkey_Abandon();
    const EntityTest restored = [](ObjectHandle handle) { return EntityFor(handle) != nullptr; };
    while (!tasks->AtEnd()) {
        if (!ReadTask(*tasks, restored, true)) return false;
    }
    Sched_ForEachTask([inkey_active](TaskRecord& task) {
        if (!(task.flags & kTaskInkey)) return;
        ev::inkey_active = inkey_active;
        Inkey_Prepare(Str_ForHandle(task.counter));
    });
    return true;
}

}  // namespace tesmar
