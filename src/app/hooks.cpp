// One function for each layer that calls up.
#include "app/hooks.h"

#include "api/function_table.h"
#include "app/frame.h"
#include "app/shutdown.h"
#include "app/window/main_window.h"
#include "core/hooks.h"
#include "script/hooks.h"

namespace tesmar {
namespace {

void ConnectCore() {
    ScriptApi_Install(api::kFunctionTable, api::kWdlEntries);
    core_hooks.free_script_objects = Engine_FreeObjects;
    core_hooks.frame_client = Frame_Client;
}

void ConnectScripts() { Script_Hooks().count_object = Win_CountObject; }

}  // namespace

void Engine_InstallHooks() {
    ConnectCore();
    ConnectScripts();
}

}  // namespace tesmar
