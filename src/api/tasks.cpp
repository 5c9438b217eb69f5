// The script functions that suspend, end and list tasks, and those that run commands.
#include "generated/api/tasks.h"

#include "api/arguments.h"
#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/timer.h"
#include "script/definitions/definition_loop.h"
#include "script/run/calls.h"
#include "script/run/requests.h"
#include "script/script.h"
#include "script/tasks/inkey.h"
#include "script/tasks/scheduler.h"
#include "script/tasks/wait.h"

namespace tesmar::api {
namespace {

// The first three are bits that can be added; kKillAll is compared as a whole value.
constexpr var kKillMine = 1 * kVarOne;
constexpr var kKillYours = 2 * kVarOne;
constexpr var kKillThisFunction = 4 * kVarOne;
constexpr var kKillAll = 16 * kVarOne;

/// While the debugger steps, frames do not pass, so the function goes straight on.
var Suspend(var argument, var counter) {
    // Gives back the plain argument, not a counter, and the scheduler is not called.
    if (ev::debug_mode > 0) return argument;
    Sched_Suspend(counter);
    return counter;
}

}  // namespace

var WAIT(var frames) { return Suspend(frames, Wait_CounterFor(frames)); }

// Seconds travel as negative frames: SLEEP(2) is WAIT(-2), so Wait_CounterFor must tell the two
// apart by sign.
var SLEEP(var seconds) { return WAIT(Var_Sub(0, seconds)); }

var WAITT(var ticks) { return Suspend(ticks, Wait_CounterForTicks(ticks)); }

var INKEY(STRING* target) {
    // One input at a time: a second call is refused with an error and leaves the running one as it
    // is.
    if (ev::inkey_active) {
        Err_Raise(kErrInkeyActive);
        return 0;
    }
    // The target must be in the string list, which keeps out the short-lived strings of _str.
    if (!ValidArguments(Ptr_IsValid(target) && Str_List().Contains(target))) return 0;
    Inkey_Start(target);
    return kDone;
}

var RETURN(var value) {
    Wdl_EndRun();
    return value;
}

var proc_kill(var mode) {
    // A function's address lies above the modes; a negative number is a mode with many bits, not an address.
    if (mode > kKillAll) {
        Sched_KillMatching(nullptr, reinterpret_cast<void*>(mode));
    } else if (mode == kKillAll) {
        Sched_KillAll();
    } else {
        // The bit for this function narrows the others: mode 5 ends the tasks of engine.me that
        // run the current function, and mode 3 ends those of both engine.me and engine.you.
        const void* function = mode & kKillThisFunction ? Script_CurrentFunction() : nullptr;
        if (mode & kKillMine) Sched_KillMatching(engine.me, function);
        if (mode & kKillYours) Sched_KillMatching(engine.you, function);
        // With neither entity bit set, null is passed for the entity; mode 4 then selects by
        // function alone.
        if (!(mode & (kKillMine | kKillYours))) Sched_KillMatching(nullptr, function);
    }
    return 0;
}

var proc_status(void* script) { return Var_FromInt(Sched_CountInstances(script)); }

var diag_status() {
    Diag_Printf("\nStatus at time %.3f frame %d ---------", App_Time(), Var_ToInt(ev::total_frames));
    Sched_PrintStatus();
    Diag_Printf("\n--------------------------------------");
    return kDone;
}

var execute(const void* command) {
    const char* text = Str_Arg(command);
    if (!text) return 0;
    Wdl_ExecuteString(text);
    return kDone;
}

var update(const void* file) {
    const char* name = Str_Arg(file);
    if (!name) return 0;
    Wdl_UpdateFile(name);
    return kDone;
}

// The message may be left out, so null is passed on without an error.
var sys_exit(const void* message) {
    Script_RequestExit(Str_ArgOrNull(message));
    return kDone;
}

}  // namespace tesmar::api
