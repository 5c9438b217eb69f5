// Script functions that load a plugin by hand and call into it, and those of the port library. A plugin's handle is the
// address of its module, in a var's 32 bits.
#include "generated/api/plugins.h"

#include "api/arguments.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/plugins.h"

namespace tesmar::api {
namespace {

var PortLibraryMissing() {
    Err_Raise(kErrMissing, kPortLibraryName);
    return -kVarOne;
}

}  // namespace

var DLL_OPEN(const void* file) {
    const char* name = Str_Arg(file);
    if (!name) return 0;
    const var plugin = reinterpret_cast<var>(Plugin_Open(name, PluginReport::kErrors));
    if (plugin) ev::dll_handle = plugin;
    return plugin;
}

var DLL_CLOSE(var plugin) {
    if (plugin == ev::dll_handle) ev::dll_handle = 0;
    return plugin;
}

var DLL_EXEC(const void* name, var argument) {
    const char* function = Str_Arg(name);
    if (!function) return 0;
    return Plugin_Call(reinterpret_cast<PluginHandle>(ev::dll_handle), function, argument, PluginReport::kErrors);
}

var DLL_EXEC_VEC(const void* name, VECTOR* argument) { return DLL_EXEC(name, reinterpret_cast<var>(argument)); }

var port_in(var port) {
    const std::optional<int16_t> value = Port_In(Var_ToInt(port));
    return value ? Var_FromInt(*value) : PortLibraryMissing();
}

var port_out(var port, var value) { return Port_Out(Var_ToInt(port), Var_ToInt(value)) ? value : PortLibraryMissing(); }

}  // namespace tesmar::api
