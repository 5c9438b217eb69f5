// The scripts' share of a frame: the tasks, and then the event functions of the frame, the window and the input.
#include <utility>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "script/events/event_slots.h"
#include "script/hooks.h"
#include "script/run/calls.h"
#include "script/run/requests.h"
#include "script/tasks/scheduler.h"

namespace tesmar {
namespace {

// Runs the scripts' frame: waiting tasks first, then event functions, then the seconds clock.
// Window requests and key presses wait in shared flags that are cleared as they are read, so each
// fires once. If the scheduler has closed after the tasks, no events run.
constexpr var kTicksPerSecond = 16 * kVarOne;

var ticks_of_this_second = 0;

// Clears the flag before the caller runs the event, so the same request raised again by that event
// lasts until the next frame.
bool TakeStateFlag(uint32_t flag) {
    const bool was_set = engine_state.flags & flag;
    engine_state.flags &= ~flag;
    return was_set;
}

void RunWindowEvents() {
    if (TakeStateFlag(STATE_CLOSE_REQUEST)) {
        if (!Events().on_close) Script_RequestExit("");
        Script_Call(Events().on_close);
    }
    if (TakeStateFlag(STATE_MAXIMIZED)) Script_Call(Events().on_maximize);
    if (TakeStateFlag(STATE_MINIMIZED)) Script_Call(Events().on_minimize);
    if (TakeStateFlag(STATE_RESTORED)) Script_Call(Events().on_resize);
}

/// Takes the presses of the input codes from `first` to `last`, and runs their events if the device is enabled.
void RunInputEvents(int first, int last, const var& enabled) {
    for (int code = first; code <= last; ++code) {
        // A press is consumed even while the device is disabled, so it cannot fire later.
        if (!std::exchange(*Input_State().pressed.ByCode(code), false) || !enabled) continue;
        Script_Call1(*Events().input.ByCode(code), Var_FromInt(code));
        Script_Call1(Events().on_anykey, Var_FromInt(code));
    }
}

void CountSeconds() {
    ticks_of_this_second += ev::time_frame;
    // The kVarOne scale cancels in the division: 15 ticks left over plus 2 make 17, adding one
    // second and leaving 1 tick.
    ev::total_secs = Var_Add(ev::total_secs, Var_FromInt(ticks_of_this_second / kTicksPerSecond));
    ticks_of_this_second %= kTicksPerSecond;
}

}  // namespace

void Sched_ResetClock() { ticks_of_this_second = 0; }

bool Sched_Frame() {
    ev::num_actions = 0;
    // From a freeze_mode of 2 the buffers are not swapped, so tasks keep their waits while events
    // still run.
    if (ev::freeze_mode < 2 * kVarOne && !Sched_RunTasks()) return false;
    engine.me = engine.you = nullptr;
    Script_Call(Events().on_frame);
    if (ev::enable_mouse && !ev::mouse_moving) Script_Call(Events().on_mouse_stop);
    RunWindowEvents();
    RunInputEvents(0, kLastScanCode, ev::enable_key);
    RunInputEvents(kFirstJoystickCode, kMouseLeftCode - 1, ev::enable_joystick);
    RunInputEvents(kMouseLeftCode, kMouseMiddleCode, ev::enable_mouse);
    if (Script_Hooks().watch_text) Script_Hooks().watch_text();
    if (ev::freeze_mode == 0) CountSeconds();
    engine.me = engine.you = nullptr;
    return Sched_IsOpen();
}

}  // namespace tesmar
