// The decisions behind `wait`, `inkey` and `inchar`: whether the caller is suspended, and as what kind of task.
#include "script/host/native_tasks.h"

#include <algorithm>

#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "script/host/loaded_program.h"
#include "script/tasks/inkey.h"
#include "script/tasks/scheduler.h"

namespace tesmar {

/// The top of the stack in the entries of native_tasks.S.
struct CallSite {
    const std::byte* frame;
    uint8_t* return_address;
    union {
        var time;
        STRING* string;
    };
};

namespace {

constexpr var kOneFrame = Var_FromInt(1);
constexpr int64_t kLongestWait = 0xFFFFF;
constexpr int64_t kTicksPerSecond = 16;

// Values of `inkey_active`.
constexpr var kTypingLine = Var_FromInt(1);
constexpr var kTypingKey = Var_FromInt(2);

/// The function that may be suspended at this call, or null.
const quill::ModuleFunction* Suspendable(const CallSite& site) {
    quill::Module* module = Quill_Module();
    const quill::ModuleFunction* function = module ? module->FindFunctionByAddress(site.return_address) : nullptr;
    if (!function || ev::debug_mode <= 0) return function;

    // A function that is being stepped through goes straight on. One that the step has left behind must wait as usual,
    // or its loop would never give the debugger another turn.
    const auto start = static_cast<uint32_t>(function->start - module->Code().data());
    return module->debugger() && module->debugger()->StepsPast(start, function->info.code_length) ? function : nullptr;
}

const void* Suspend(const CallSite& site, const quill::ModuleFunction& function, var counter, uint32_t flags) {
    Sched_AddNativeTask(site.return_address, {site.frame, function.info.frame_bytes},
                        site.return_address - Quill_Module()->Data().data(), counter, kTaskNative | flags,
                        function.start, function.name);
    return function.SuspensionExit();
}

var WaitCounter(var time) {
    if (time >= 0) return static_cast<var>(std::clamp<int64_t>(time, kOneFrame, kLongestWait)) - kOneFrame;
    const int64_t ticks = std::min(std::max<int64_t>(-kTicksPerSecond * time, ev::time_frame), kLongestWait);
    return std::min(ev::time_frame - static_cast<var>(ticks), 0);
}

bool IsString(const STRING* string) { return string && Str_IsString(string); }

const void* SuspendForInput(const CallSite& site, const quill::ModuleFunction& function, STRING* string, var mode) {
    // A call that a loaded game has superseded leaves here, and waits for no input.
    if (Sched_KeepsWaits()) {
        ev::inkey_active = mode;
        Inkey_Prepare(string);
    }
    return Suspend(site, function, static_cast<var>(Handle_Index(string->handle)), kTaskInkey);
}

}  // namespace

// Each returns where the caller's function leaves, or null if it goes on.

extern "C" const void* Quill_SuspendForTime(const CallSite* site) {
    const quill::ModuleFunction* function = Suspendable(*site);
    return function ? Suspend(*site, *function, WaitCounter(site->time), 0) : nullptr;
}

extern "C" const void* Quill_SuspendForLine(const CallSite* site) {
    const quill::ModuleFunction* function = Suspendable(*site);
    if (!function || !IsString(site->string) || ev::inkey_active) return nullptr;
    if (!site->string->text) {
        Err_Raise(kErrInvalidArguments, "inkey");
        return nullptr;
    }
    return SuspendForInput(*site, *function, site->string, kTypingLine);
}

extern "C" const void* Quill_SuspendForKey(const CallSite* site) {
    const quill::ModuleFunction* function = Suspendable(*site);
    if (!function) return nullptr;
    STRING* string = site->string ? site->string : InputString();
    if (!IsString(string) || !string->text) {
        Err_Raise(kErrInvalidArguments, "inchar");
        return nullptr;
    }
    if (ev::inkey_active) return nullptr;
    String_SetText(string, " ");
    Str_MarkChanged(string);
    return SuspendForInput(*site, *function, string, kTypingKey);
}

}  // namespace tesmar
