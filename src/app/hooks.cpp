// One function for each layer that calls up.
#include "app/hooks.h"

#include "api/function_table.h"
#include "app/frame.h"
#include "app/shutdown.h"
#include "core/hooks.h"

namespace tesmar {
namespace {

void ConnectCore() {
    ScriptApi_Install(api::kFunctionTable, api::kWdlEntries);
    core_hooks.free_script_objects = Engine_FreeObjects;
    core_hooks.frame_client = Frame_Client;
}

}  // namespace

void Engine_InstallHooks() { ConnectCore(); }

}  // namespace tesmar
