// The order of shutdown. Each group is logged before it is closed, so that the log of a crash names it.
#include "app/shutdown.h"

#include "app/media.h"
#include "app/start_up.h"
#include "app/window/start_window.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "core/objects/names.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core/plugins.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/device.h"
#include "gfx/font/font.h"
#include "gfx/graphics.h"
#include "gfx/material/material.h"
#include "media/input/wii.h"
#include "net/session.h"
#include "platform/com.h"
#include "script/definitions/definition_loop.h"
#include "script/host/quill_host.h"
#include "script/operands/pointers.h"
#include "script/run/requests.h"
#include "script/script.h"
#include "script/text/defines.h"
#include "ui/ui.h"
#include "world/view/view.h"
#include "world/world.h"

namespace tesmar {
namespace {

// Takes the engine down from the outside in: session, level, script objects, devices and graphics,
// then the compiler and the network. Engine_Shutdown runs the groups in that order, and start-up
// calls Engine_FreeObjects by itself after script errors or a run that only compiles. The log
// pieces join into one line, so its last word points to the step that was under way.
void CloseLevel() {
    Diag_Printf("\nClose level");
    Wii_Close();
    Media_FreeStreams();
    Plugins_Close();
    SaveBuf_Free();
    World_Close();
}

void FreeDefinitions() {
    Diag_Printf("\nFree input");
    Diag_Printf(",funcs");
    Wdl_FreeAll();
    Diag_Printf(",panels");
    Ui_FreeAll();
    Diag_Printf(",defs");
    // Definitions go in two passes: this one, and Def_Free(true) in FreeNamesAndFiles after the
    // object names have been reset.
    Def_Free(false);
    Diag_Printf(",syns");
    Syn_FreeAll();
    Diag_Printf(",views");
    Diag_Printf(",strings");
    Str_FreeAll();
    Diag_Printf(",vars..ok");
    Var_FreeAll();
}

void FreeResources() {
    Diag_Printf("\nFree sounds");
    Media_FreeSounds();
    Diag_Printf(",bmaps");
    // Views are freed under the label for bitmaps, and materials under the one for fonts, so a log
    // that ends at either label leaves two candidates.
    Views_FreeAll();
    Bmap_FreeAll();
    Diag_Printf(",fonts");
    Font_FreeAll();
    Mtl_FreeAll();
}

void FreeNamesAndFiles() {
    EngVar_FreeAll();
    Diag_Printf(",hash");
    ObjName_Reset();
    Diag_Printf(",defs1");
    Def_Free(true);
    Diag_Printf(",script");
    Wdl_FreeIncludes();
    Res_Free();
}

void CloseOutput() {
    Diag_Printf("\nClose dx");
    Diag_Printf(",multimedia");
    // The devices close while the graphics are still open.
    Devices_Close();
    Diag_Printf(",D3D");
    Gfx_Close();
}

void CloseEngine() {
    Diag_Printf(",engine");
    Quill_Free();
    Engine_ClosePhysicsNexus();
    net::Net_Reset();
    Diag_Printf("..ok");
}

}  // namespace

void Engine_FreeObjects() {
    FreeDefinitions();
    FreeResources();
    FreeNamesAndFiles();
    Diag_Printf("..ok");
}

void Engine_Shutdown() {
    // The exchange empties the request, so the text is shown once even if shutdown runs again.
    if (const auto text = std::exchange(Script_Requests().exit_text, std::nullopt)) Status_Print("\n%s", text->c_str());
    // This stays set through the whole shutdown; start-up clears it just before the first frame.
    engine_state.loading = true;
    net::Session_Disconnect();
    D3D_InvalidateDeviceObjects();
    CloseLevel();
    Diag_Printf(",objects");
    Engine_FreeObjects();
    CloseOutput();
    CloseEngine();
    Engine_ShowBanner();
    Com_Exit();
    // The start window goes last, after the banner has been printed.
    StartWin_Free();
}

}  // namespace tesmar
