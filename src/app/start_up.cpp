// Engine_Start, at the end of this file, is the order of start-up; the functions before it are its stages.
#include "app/start_up.h"

#include "api/reset.h"
#include "app/frame_timer.h"
#include "app/graphics.h"
#include "app/host.h"
#include "app/main_file.h"
#include "app/media.h"
#include "app/plugin_folders.h"
#include "app/shutdown.h"
#include "app/window/start_window.h"
#include "base/path.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/options.h"
#include "core/state.h"
#include "core/timer.h"
#include "gfx/device/caps.h"
#include "gfx/device/video.h"
#include "gfx/font/font.h"
#include "gfx/graphics.h"
#include "gfx/material/material.h"
#include "net/session.h"
#include "net/transport.h"
#include "render/frame/frame_render.h"
#include "render/view/view_definition.h"
#include "script/definitions/definition_loop.h"
#include "script/host/quill_host.h"
#include "script/script.h"
#include "script/tasks/scheduler.h"
#include "script/text/defines.h"
#include "ui/ui.h"
#include "world/view/view.h"
#include "world/world.h"

namespace tesmar {
namespace {

constexpr std::string_view kPlainHost = "tesmar.exe";
constexpr int kEntitiesPerMegabyte = 25;

const char* MainFileName() { return Options_Get().main_file.c_str(); }

/// Settles the main file, the start mode and the current folder. A host under another name than ours is a packaged
/// game, and its own main file.
std::optional<MainFile> ChooseMainFile() {
    std::string& name = Options_Get().main_file;
    if (name.empty() && !Str_EqualNoCase(Path_FileName(host.program_path), kPlainHost)) {
        name = Path_FileName(host.program_path);
    }
    if (name.empty()) return MainFile{};

    std::optional<MainFile> main_file = MainFile_Classify(name);
    if (!main_file) {
        Status_Print("\nUnknown file format: %s", MainFileName());
        return std::nullopt;
    }
    engine_state.start_mode |= main_file->mode;
    if (const auto folder = Path_Dir(main_file->name)) Host_ChangeFolder(std::string(*folder) + '\\');
    name = Path_FileName(main_file->name);
    Str_Copy(engine_texts.app_name, Path_CutExt(name));
    return main_file;
}

/// Starts the compiler, and tells it the kinds of object that a program may define in place.
void StartQuill() {
    // The second argument of engine_open is a break handler, or just a small number that switches debugging on.
    constexpr uint32_t kLowestAddress = 0x10000;
    const bool is_handler = static_cast<uint32_t>(host.debug_word) >= kLowestAddress;
    Quill_Init(is_handler ? reinterpret_cast<HostBreakHandler>(host.debug_word) : nullptr);
    Quill_DefineGraphicsTypes();
    Quill_DefineMediaTypes();
}

/// Gives everything that scripts can see its first state.
bool ResetScriptWorld() {
    Status_Print("\n");
    api::Api_Reset();
    Port_Open();
    Gfx_Open();
    Media_AddKeywords();
    Ui_Open();
    Render_Init();
    Wdl_Reset();
    Wdl_AddViewKeywords();
    for (const CommandLineDefine& define : host.defines) Def_Add(define.name, define.value, DefineScope::kEngine);
    Sched_Init(Options_Get().size_setting);
    if (!EngVar_RegisterAll() || !Wdl_CreatePredefined()) return false;
    Str_InitPredefined();
    Media_OpenInput();
    Timer_Command(TimerCommand::kStart);
    return true;
}

void OpenMainArchive(const std::string& archive) {
    constexpr int kBuiltInEntries = 2;
    if (const int entries = Res_AddResource(Path_FileName(archive)); entries > kBuiltInEntries) {
        Status_Print("\nOpening %d resources in %s..", entries, MainFileName());
    } else if (Engine_InMode(MODE_PRECOMPILED | MODE_LEVEL | MODE_MEDIA)) {
        Status_Print("\nLoading %s...", MainFileName());
    }
}

/// Makes what exists before any script has defined anything.
void CreatePredefinedObjects() {
    if (Engine_InMode(MODE_WDL)) Wdl_DefineConstants();
    if (Engine_InMode(MODE_LEVEL | MODE_SKYCUBE | MODE_TWOPART | MODE_MEDIA)) ev::enable_polycollision = 0;
    ev::max_entities = Var_FromInt(Options_Get().size_setting * kEntitiesPerMegabyte);
    Mtl_InitPredefined();
    View_CreateCamera();
    Screen_LoadDefaultFont();
}

void ShowCompiling() { Status_Print("\nCompiling %s - [Esc] to abort..", MainFileName()); }

bool CompileWdl() {
    Wdl_LoadScript();
    ShowCompiling();
    if (const ParseResult result = Wdl_IncludeFile(MainFileName()); result != ParseResult::kDone) {
        Status_Print(result == ParseResult::kNotFound ? "\nCan't open %s" : "\nError with %s", MainFileName());
        return false;
    }
    if (Err_Abort("\nScript error")) return false;
    Plugins_Load(Wdl_PluginDir());
    Diag_Printf("\nRunning %s", MainFileName());
    return true;
}

/// A Quill program may have a WDL file of its own name beside it, for its folders and archives.
bool PrepareForQuill() {
    constexpr size_t kLongestName = 27;
    const std::string settings = std::string(engine_texts.app_name).substr(0, kLongestName) + ".WDL";
    Wdl_IncludeFile(settings.c_str(), true);
    if (Err_Abort("\nWDL error!")) return false;
    if (Wdl_PluginDir().empty()) Plugins_Load(".");
    Plugins_Load(Wdl_PluginDir());
    Wrs_LoadAll();
    return true;
}

bool CompileQuill() {
    if (!PrepareForQuill()) return false;
    ShowCompiling();
    if (!Quill_Compile(MainFileName(), false)) {
        if (!Engine_InMode(MODE_PRECOMPILED)) {
            Status_Print("\nError with %s", MainFileName());
            return false;
        }
        engine_state.start_mode &= ~MODE_QUILL;
    }
    Diag_Printf("\nRunning %s", MainFileName());
    return true;
}

bool CompileMainScript() {
    if (Engine_InMode(MODE_WDL)) return CompileWdl();
    return Engine_InMode(MODE_QUILL) ? CompileQuill() : Quill_Compile(kViewerProgram, true);
}

/// Whether the scripts as a whole are sound.
bool EndCompilation() {
    Wdl_CheckEmptyFunctions();
    if (script_errors.count == 0) return true;
    Status_Print("\n%d runtime errors", script_errors.count);
    Engine_FreeObjects();
    return false;
}

/// The value of run_mode, by which the viewer program learns what it is showing.
int RunMode() {
    enum { kNothing, kScript, kLevel, kModel, kSky, kMedia };
    if (Engine_InMode(MODE_WDL | MODE_QUILL)) return kScript;
    if (Engine_InMode(MODE_VIEWER)) return kModel;
    if (Engine_InMode(MODE_SKYCUBE | MODE_TWOPART)) return kSky;
    if (Engine_InMode(MODE_MEDIA)) return kMedia;
    return Engine_InMode(MODE_LEVEL) ? kLevel : kNothing;
}

/// -SV and -CL ask for a session from the start. A game whose session fails runs alone.
void StartSession() {
    net::Net_BindTransport(net::Net_EnetTransport());
    if (engine_state.net_mode != 0) net::Session_Start();
}

void PrepareFirstFrame() {
    Media_FinishStart();
    engine_state.loading = false;
    frame_clock.started_at = App_Time();
    ev::run_mode = Var_FromInt(RunMode());
    Frame_Timer(Throttle::kOff);
    Video_Init(Win_PrepareForVideo);
}

}  // namespace

void Engine_ShowBanner() { Status_Print("\n%s V%s (%s)\nDevelopment version", kEngineName, kEngineVersion, __DATE__); }

StartResult Engine_Start() {
    Engine_ShowBanner();
    StartQuill();
    const std::optional<MainFile> main_file = ChooseMainFile();
    if (!main_file || !ResetScriptWorld()) return StartResult::kFailed;
    if (engine_state.video && !D3D_EvaluateCaps()) return StartResult::kFailed;
    OpenMainArchive(main_file->archive);
    if (!World_Open(Options_Get().size_setting)) return StartResult::kFailed;
    CreatePredefinedObjects();
    if (Engine_Aborting() || !CompileMainScript() || !EndCompilation()) return StartResult::kFailed;
    if (engine_state.options & OPT_COMPILE_ONLY) {
        Engine_FreeObjects();
        return StartResult::kCompiled;
    }
    Media_CreateBeep();
    StartSession();
    PrepareFirstFrame();
    return StartResult::kReady;
}

}  // namespace tesmar
