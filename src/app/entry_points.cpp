// The library's entry points. Nothing happens when the library is loaded; engine_open makes all state afresh, so a host
// may open the engine any number of times.
#include "app/entry_points.h"

#include <windows.h>

#include <mmsystem.h>

#include "api/entry.h"
#include "api/open_files.h"
#include "app/command_line.h"
#include "app/frame.h"
#include "app/graphics.h"
#include "app/hooks.h"
#include "app/host.h"
#include "app/legacy_plugins.h"
#include "app/media.h"
#include "app/shutdown.h"
#include "app/window/main_window.h"
#include "app/window/start_window.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/files/publish.h"
#include "core/keys.h"
#include "core/timer.h"
#include "physics/world/physics_world.h"
#include "platform/com.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tesmar {
namespace {

constexpr size_t kCommandLineSize = 1024;
constexpr UINT kTimerResolution = 1;  // Milliseconds; the frame limit sleeps.

bool is_open = false;
bool has_failed = false;

/// A WinMain program may have left windows and threads that still use its code, so it is freed only when the host opens
/// the engine again.
bool shutdown_postponed = false;

void ResetState(int32_t debug_word) {
    Core_Reset();
    Key_Reset();
    Timer_Command(TimerCommand::kReset);
    frame_clock = {};
    host = {.debug_word = debug_word};
    engine.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
    if (debug_word != 0) engine_state.options |= OPT_DEBUG;
    Media_Reset();
    Phys_Reset();
    Engine_InstallHooks();
}

void OpenFileSystem() {
    Host_FindPaths();
    Res_Init();
    Res_AddPath(engine_texts.exe_dir);
    Res_AddImage(Engine_BuiltInArchive());
}

void LoadStartWindowDefinition() {
    FileData file = File_LoadReport("tesmar.wdf");
    host.has_own_wdf = static_cast<bool>(file);
    if (!file) file = File_Load("z7.wdf", kLoadArchivesOnly);
    Wdf_Load(file.Span());
}

void ReadCommandLine(std::string_view from_host) {
    std::string line(from_host);
    if (!Wdf_CommandText().empty()) line.append(" ").append(Wdf_CommandText());
    Str_Copy(engine_texts.command_line, line, kCommandLineSize);
    host.defines = Options_Parse(engine_texts.command_line);
    Publish_Apply(Options_Get().main_file, Options_Get().size_setting);
}

void OpenLog() {
    if (Options_Get().log) Log_Open(Options_Get().run_number);
    Diag_Printf("\nOptions %s\n", engine_texts.command_line);
    Diag_Printf("\nApp %s in %s", host.program_path.c_str(), engine_texts.work_dir);
}

void Open(std::string_view command_line, int32_t debug_word) {
    if (std::exchange(shutdown_postponed, false)) Engine_Shutdown();
    ResetState(debug_word);
    OpenFileSystem();
    LoadStartWindowDefinition();
    Com_Init();
    ReadCommandLine(command_line);
    // The log and every saved game would be lost without their folder, so a folder that cannot be made stops the start.
    if (!File_MakeSaveFolder()) return Err_Report(kErrSaveFolder, File_SaveFolder());
    OpenLog();
    Plugin_InitLegacyInterface();
    if (!Win_CreateMain()) return Err_Report(kErrCreateWindow);
    Devices_Open();
    Win_RunStartUp();
}

void PumpWhileRunning() {
    MSG message;
    while (Engine_Running() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Close() {
    engine_state.flags |= STATE_CLOSING;
    Key_SwitchRing(true);
    Win_DestroyMain();
    shutdown_postponed = Engine_InMode(MODE_WINMAIN);
    if (shutdown_postponed) return;
    Engine_Shutdown();
    Diag_Printf("\nClose window at %3.3f", App_Time());
}

/// Closes the files of the engine and its scripts, but none of the host's, and counts them.
int CloseFiles() { return OpenFiles_CloseAll() + Log_Close(); }

/// No exception may reach the host.
template <class Step>
void RunCaught(Step step) {
    try {
        step();
    } catch (...) {
        api::ReportException();
    }
}

}  // namespace

EngineVarBlock* engine_open(const char* command_line, int32_t debug_word) {
    engine_close();
    is_open = true;
    timeBeginPeriod(kTimerResolution);
    RunCaught([=] { Open(Str_View(command_line), debug_word); });
    has_failed = !Engine_Running() && !host.compiled_only;
    if (Engine_Running()) return &engine;
    engine_close();
    return nullptr;
}

int engine_frame() {
    bool goes_on = false;
    RunCaught([&] {
        PumpWhileRunning();
        goes_on = Engine_Running() && !(engine_state.flags & STATE_CLOSING) && Frame_Step();
    });
    return goes_on;
}

int engine_close() {
    if (!std::exchange(is_open, false)) return 0;
    has_failed |= Engine_Aborting() && !host.compiled_only;
    RunCaught(Close);
    timeEndPeriod(kTimerResolution);
    return CloseFiles();
}

int tesmar_exit_status() { return has_failed; }

}  // namespace tesmar
