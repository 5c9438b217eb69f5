// Frame_Step, at the end of this file, is the order of a frame; the functions before it are its stages. Each stage
// charges its time to one of the time_ variables, and in the first frame leaves a mark in the log, so that the log of a
// game that hangs at once shows where.
#include "app/frame.h"

#include <windows.h>

#include "app/frame_timer.h"
#include "app/graphics.h"
#include "app/host.h"
#include "app/media.h"
#include "app/window/start_window.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "core/timer.h"
#include "gfx/device/video.h"
#include "gfx/draw/frame.h"
#include "gfx/material/material.h"
#include "net/session.h"
#include "physics/world/physics_world.h"
#include "render/frame/frame_render.h"
#include "render/particle/particles.h"
#include "script/events/event_slots.h"
#include "script/host/quill_host.h"
#include "script/run/calls.h"
#include "script/run/requests.h"
#include "script/script.h"
#include "script/tasks/scheduler.h"
#include "ui/draw/layer_draw.h"
#include "world/level/level.h"
#include "world/save/saved_game.h"
#include "world/world.h"

namespace tesmar {
namespace {

/// Charges the time of its own life to a profiling counter.
class Profiled {
public:
    enum Stretch { kFirstOfFrame, kFurther };

    Profiled(var& counter, Stretch stretch) : counter_(&counter) {
        stretch == kFirstOfFrame ? Profile_Smooth(counter_) : Profile_Start(counter_);
    }
    ~Profiled() { Profile_Add(counter_); }

private:
    var* counter_;
};

void MarkInFirstFrame() {
    if (frame_clock.first) Diag_Printf(".");
}

void LogInFirstFrame(const char* milestone) {
    if (frame_clock.first) Diag_Printf("\n%s at %3.3f", milestone, App_Time());
}

/// Ends the run of frames, and returns false for the stage to pass on.
bool Stop(const std::string& reason) {
    Diag_Printf("\n%s", reason.c_str());
    engine_state.flags &= ~STATE_RUNNING;
    return false;
}

bool ReadInputAndTime() {
    const Profiled profiled(ev::time_client, Profiled::kFirstOfFrame);
    if (!Media_ReadInputAndTime([] { Frame_Timer(Throttle::kOn); })) return Stop("Forced exit");
    return true;
}

/// A game without a start window of its own shows the engine's for a moment.
void LingerOnStartWindow() {
    constexpr DWORD kMilliseconds = 2003;
    if (ev::video_screen != 0 && !host.has_own_wdf && !Options_Get().hidden_start_window) Sleep(kMilliseconds);
}

void OpenVideoOrConsole() {
    if (ev::video_screen < kVarOne) {
        engine_state.console_mode = true;
        engine_state.video = false;
        Status_Print("\n\n");
    } else if (!(Script_Requests().pending & kRequestExit)) {
        Video_Apply();
    }
    // No device will ever take the window over, and without a frame the user could neither move nor close it.
    if (engine_state.console_mode && !Options_Get().hidden_start_window) Win_PrepareForVideo();
}

/// What the first frame does before all else.
bool StartGame() {
    ev::total_frames = 0;
    LingerOnStartWindow();
    if (Script_StartMain()) return Stop("Win mode.. exit");
    ev::total_frames = kVarOne;
    OpenVideoOrConsole();
    if (Engine_InMode(MODE_LEVEL)) Level_Load(Options_Get().main_file);
    if (Engine_InMode(MODE_WDL)) Wdl_StartScript();
    Media_OpenMainFile();
    frame_clock.first = true;
    return true;
}

bool RunScripts() {
    const Profiled profiled(ev::time_actions, Profiled::kFirstOfFrame);
    Profile_Smooth(&ev::time_draw);
    if (!Sched_Frame()) return Stop("Forced exit");
    if (Sched_IsRunningTasks()) Err_Raise(kErrInvalidArguments, "last function");
    MarkInFirstFrame();
    return !Engine_Aborting();
}

void UpdateParticles() {
    const Profiled profiled(ev::time_pfuncs, Profiled::kFirstOfFrame);
    Particle_Update();
    MarkInFirstFrame();
}

void UpdateMediaAndSound() {
    const Profiled profiled(ev::time_client, Profiled::kFurther);
    Media_FrameUpdate();
    MarkInFirstFrame();
}

/// Saves, loads, changes the level or exits, as the scripts have asked.
bool CarryOutRequests() {
    if (Game_ProcessRequests()) return Stop(Str_Format("Normal exit at %3.3f", App_Time()));
    return !Engine_Aborting();
}

bool ReceiveAsServer() {
    const Profiled profiled(ev::time_server, Profiled::kFirstOfFrame);
    net::Net_AdvanceClock(frame_clock.duration);
    if (!net::Net_ParseServer()) return false;
    LogInFirstFrame("Server started");
    return true;
}

void SendAsServer() {
    const Profiled profiled(ev::time_server, Profiled::kFurther);
    World_UpdateEntities();
    net::Net_ServerFrame();
    Mtl_FrameUpdate();
}

void PresentLastFrame() {
    const Profiled profiled(ev::time_update, Profiled::kFirstOfFrame);
    Frame_Present();
    MarkInFirstFrame();
}

void DrawLayersBehind() {
    const Profiled profiled(ev::time_panels, Profiled::kFirstOfFrame);
    Screen_Clear();
    Layers_Draw(true);
}

void RenderScene() {
    const Profiled profiled(ev::time_render, Profiled::kFirstOfFrame);
    Frame_Render();
}

void DrawLayersInFront() {
    const Profiled profiled(ev::time_panels, Profiled::kFurther);
    Layers_Draw(false);
}

void ExchangeAsClient() {
    const Profiled profiled(ev::time_client, Profiled::kFurther);
    net::Net_ClientFrame();
}

void StepPhysics() {
    const Profiled profiled(ev::time_physics, Profiled::kFirstOfFrame);
    constexpr float kSecondsPerTick = 0.0625f;
    if (ev::freeze_mode <= 0) Phys_Frame(Var_ToFloat(ev::time_step) * kSecondsPerTick);
}

}  // namespace

void Frame_Client() {
    Frame_UpdateCursors();
    SendAsServer();
    net::Net_UpdateStats();
    if (!Engine_IsDedicatedServer()) {
        LogInFirstFrame("Client started");
        PresentLastFrame();
        DrawLayersBehind();
        RenderScene();
        Frame_UpdateCursors();
        DrawLayersInFront();
        ExchangeAsClient();
    }
}

void Frame_ShowProgress(int step) {
    constexpr double kShortestInterval = 1.0 / 30;
    static float percent = 0, increment = 0;
    // A peer that hears nothing for long gives up on us, so the network is served while a level loads.
    net::Net_Poll();
    if (!Events().on_level) return;
    if (step > 1) increment = 100.0f / static_cast<float>(step);
    percent = step == 1 ? 100 : step > 1 ? 0 : percent + increment * static_cast<float>(std::max(-step, 1));
    if (step <= 0 && App_Time() - frame_clock.started_at < kShortestInterval) return;

    Frame_Timer(Throttle::kOff);
    PresentLastFrame();
    Script_Call1(Events().on_level, Var_FromFloat(std::min(percent, 100.0f)));
    DrawLayersBehind();
    DrawLayersInFront();
}

bool Frame_Step() {
    if (!ReadInputAndTime()) return false;
    if (frame_clock.number == 0 && !StartGame()) return false;
    ++frame_clock.number;
    LogInFirstFrame("Main loop");
    if (!RunScripts()) return false;
    UpdateParticles();
    UpdateMediaAndSound();
    if (!CarryOutRequests()) return false;
    if (!ReceiveAsServer()) return false;
    Frame_Client();
    StepPhysics();
    frame_clock.first = false;
    return true;
}

}  // namespace tesmar
