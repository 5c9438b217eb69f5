// The scheduler of script tasks. A function that waits leaves a record in the next of two buffers; each frame the
// buffers swap, and every record is either resumed or copied over for a later frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/objects/handle.h"
#include "script/tasks/task_record.h"

namespace tesmar {

/// Makes the two buffers, sized by the level arena's size in megabytes.
void Sched_Init(int32_t nexus_megabytes);

/// Frees the buffers.
void Sched_Free();

/// Whether the buffers exist.
bool Sched_IsOpen();

/// Drops every task. When a task does this (by loading a game), the rest of the frame's run is dropped too. Inside an
/// event, the calls in which the engine raised it end at their next wait.
void Sched_Reset();

/// Whether a wait of the innermost call under way leaves a task: not when Sched_Reset ended it.
bool Sched_KeepsWaits();

/// Adds a task for a compiled function that waits, with the current `me` and `you` and the low bits of `proc_mode`,
/// which it clears. Raises 1506 when there is no room. Adds nothing, but clears `proc_mode` all the same, unless
/// Sched_KeepsWaits.
void Sched_AddNativeTask(void* resume_address, std::span<const std::byte> frame, int32_t resume_offset, var counter,
                         uint32_t flags, void* function, const char* name);

/// Starts a function of either language in the next run of the tasks.
void Sched_StartFunction(void* function);
void Sched_StartFunctionMeYou(void* function, ENTITY* me, ENTITY* you, uint32_t flags = 0);

/// Runs a new entity's action up to its first wait, with `you` the present `me`. Like a task started with kTaskAction,
/// it ends at its next wait once it has removed that entity while it was still `me`.
void Sched_CallAction(void* action, ENTITY* entity);

/// Kills the tasks that match whichever of the two is given; by `me` alone, global tasks are spared.
void Sched_KillMatching(const ENTITY* me, const void* function);

/// Kills every waiting task.
void Sched_KillAll();

/// The number of tasks of a function.
int32_t Sched_CountInstances(const void* function);

/// Clears `object`, which is being removed, from the `me` and `you` of every task and of every call under way.
void Sched_ForgetObject(const void* object);

/// Clears the `me` and `you` that the calls under way would restore: the level has changed.
void Sched_ForgetCallers();

/// Visits the live tasks: those of the next frame, then the running one and those behind it.
void Sched_ForEachTask(const std::function<void(TaskRecord&)>& visit);

/// The task being resumed, or null.
const TaskRecord* Sched_CurrentTask();

/// Logs the tasks and the slowest one of this frame.
void Sched_PrintStatus();

/// Runs the due tasks: early ones, normal ones, late ones. False when the engine closed meanwhile.
bool Sched_RunTasks();

/// Whether a run of the tasks has begun and not finished.
bool Sched_IsRunningTasks();

/// The scripts' share of a frame: the tasks, then the frame, window and input events. False when the engine closed.
bool Sched_Frame();

/// Starts the count toward the next of `total_secs` afresh.
void Sched_ResetClock();

/// Writes the task section of a saved game, without its marker.
void Sched_SaveTasks();

/// Whether an entity handle of a saved task names an entity that the load of a saved game brings back.
using EntityTest = std::function<bool(ObjectHandle)>;

/// Reads past the task section, changing nothing; false when Sched_LoadTasks would be, or when a task's entity is
/// not among those that `comes_back`.
bool Sched_CheckTasks(const EntityTest& comes_back);

/// Replaces all tasks by those of the task section; false when the section does not fit this script.
bool Sched_LoadTasks();

}  // namespace tesmar
