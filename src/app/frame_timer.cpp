// Scripts count time in ticks of 1/16 second. time_frame is what the last frame took; time_step is what they should
// move by, after the lock, the cap, the time factor and the smoothing.
#include "app/frame_timer.h"

#include <windows.h>

#include <algorithm>
#include <ctime>

#include "core/diag/log.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "core/timer.h"
#include "gfx/device/caps.h"

namespace tesmar {
namespace {

constexpr var kTicksPerSecond = Var_FromInt(16);
constexpr var kMillisecondsPerTick = Var_FromFloat(62.5);
constexpr var kReplayingDemo = Var_FromInt(2);
constexpr var kLogWatches = kVarOne;  // A bit of diag_mode.

void ReadCalendar() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return;
    ev::sys_seconds = Var_FromInt(local->tm_sec);
    ev::sys_minutes = Var_FromInt(local->tm_min);
    ev::sys_hours = Var_FromInt(local->tm_hour);
    ev::sys_day = Var_FromInt(local->tm_mday);
    ev::sys_month = Var_FromInt(local->tm_mon + 1);
    ev::sys_year = Var_FromInt(local->tm_year + 1900);
    ev::sys_dow = Var_FromInt((local->tm_wday + 6) % 7 + 1);
    ev::sys_doy = Var_FromInt(local->tm_yday + 1);
}

/// Sleep is too coarse to hit the moment, so the last milliseconds are spent awake.
void WaitUntilFrameIsDue() {
    constexpr double kShortestWaitToSleepIn = 12;
    constexpr double kTimeAwake = 10;
    const double due = frame_clock.started_at + 1 / Var_ToDouble(std::max(ev::fps_max, kVarOne));
    if (const double milliseconds = (due - App_Time()) * 1000; milliseconds > kShortestWaitToSleepIn) {
        Sleep(static_cast<DWORD>(milliseconds - kTimeAwake));
    }
    do {
        if (frame_wait_work) frame_wait_work();
        SwitchToThread();
    } while (App_Time() < due);
}

var TicksPerFrame(var frame_rate) { return Var_Div(kTicksPerSecond, std::max(frame_rate, kVarOne)); }

var NextTimeStep() {
    constexpr var kShortestStep = 10;
    constexpr int kFramesBeforeSmoothing = 16;
    const var longest_frame = TicksPerFrame(ev::fps_min);
    var step = ev::fps_lock ? TicksPerFrame(ev::fps_max) : ev::time_frame;
    step = std::min(step, longest_frame);
    step = std::max(Var_Mul(step, ev::time_factor), kShortestStep);
    if (frame_clock.number <= kFramesBeforeSmoothing) return step;
    // A weight outside 0 to 1 would carry the step beyond both it and the last one, and soon make it negative or too
    // long. Within that range the step lies between the two, even where the last one is longer than a new fps_min or
    // time_factor allows now; only a script that wrote time_step itself can take it below the shortest.
    const var weight = std::clamp(ev::time_smooth, var{0}, kVarOne);
    const var smoothed = Var_Add(step, Var_Mul(Var_Sub(ev::time_step, step), weight));
    return std::max(smoothed, kShortestStep);
}

void UpdateTimeVariables() {
    constexpr var kShortestStepForFactor = 51;
    // A frame that a debugger or a message box has held for half an hour must not wrap to a negative time.
    ev::time_total = Var_FromFloat(std::min(frame_clock.duration * 1000, Var_ToDouble(kVarMax)));
    if (ev::record_mode != kReplayingDemo) {
        ev::time_frame = Var_Div(ev::time_total, kMillisecondsPerTick);
        ev::time_step = NextTimeStep();
    }
    ev::total_ticks = Var_Add(ev::total_ticks, ev::time_frame);
    if (ev::total_frames != 0) ev::total_frames = Var_Add(ev::total_frames, kVarOne);
    ev::time_fac = Var_Div(kVarOne, std::max(ev::time_step, kShortestStepForFactor));
}

}  // namespace

void Frame_Timer(Throttle throttle) {
    D3D_Caps().max_texture_size = Var_ToInt(ev::d3d_texlimit);
    ReadCalendar();
    ev::sys_memory = static_cast<var>(Mem_BytesInUse());

    Profile_Smooth(&ev::time_idle);
    if (throttle == Throttle::kOn && ev::fps_max != 0) WaitUntilFrameIsDue();
    Profile_Add(&ev::time_idle);

    const double now = App_Time();
    frame_clock.duration = now - frame_clock.started_at;
    frame_clock.started_at = now;
    UpdateTimeVariables();
    if (ev::diag_mode & kLogWatches) Diag_LogWatches();
}

}  // namespace tesmar
