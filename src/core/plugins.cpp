// Nothing says which calling convention a plugin's author chose, so its functions are called in a way that suits both.
#include "core/plugins.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "platform/fault_guard.h"
#include "platform/foreign_call.h"
#include "platform/handles.h"

namespace tesmar {
namespace {

// Loads plugin libraries, lets each one accept or refuse the engine through its entry function,
// and keeps the accepted ones in a table until Plugins_Close. Look-ups and calls by handle go
// through that table, while the port library is held apart and is not searched for plugin
// functions. Plugin_SetLegacyInterface has to come before Plugin_Open, or a plugin with only the
// older entry is given null.
constexpr size_t kMaxPlugins = 64;
constexpr int kLatestVersion = 630;
constexpr int kLatestLegacyVersion = 511;

struct Plugins {
    std::vector<HMODULE> loaded;  // Only the first kMaxPlugins are searched by name.
    void* legacy_interface = nullptr;
    HMODULE port_library = nullptr;
} plugins;

void* Export(HMODULE library, const char* name) { return library ? FindExport<void>(library, name) : nullptr; }

// Holds a whole pointer only where pointers have 32 bits, as the engine's record layouts also
// require.
int32_t Word(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

enum class Handshake { kAccepted, kNoPlugin, kIncompatible };

Handshake ShakeHands(HMODULE library) {
    // A library that exports both entries is asked through the newer one only.
    void* current = Export(library, "Z6_DLLAPI");
    void* legacy = Export(library, "Z5_DLLAPI");
    if (!current && !legacy) return Handshake::kNoPlugin;
    // Stays false if the guarded call does not finish, which then counts as incompatible. The
    // plugin returns the version it needs: 630 passes the newer entry, 631 does not.
    bool compatible = false;
    RunGuarded([&] {
        compatible = current ? Foreign_Call(current, Word(&engine)) <= kLatestVersion
                             : Foreign_Call(legacy, Word(plugins.legacy_interface)) <= kLatestLegacyVersion;
    });
    return compatible ? Handshake::kAccepted : Handshake::kIncompatible;
}

bool IsLoaded(HMODULE library) { return std::ranges::count(plugins.loaded, library) != 0; }

}  // namespace

void Plugin_SetLegacyInterface(void* table) { plugins.legacy_interface = table; }

PluginHandle Plugin_Open(const std::string& file, PluginReport report) {
    LibraryHandle library(LoadLibraryA(file.c_str()));
    if (!library) {
        if (report == PluginReport::kErrors) Err_Raise(kErrLoadPlugin, file);
        return nullptr;
    }
    if (const Handshake handshake = ShakeHands(library.get()); handshake != Handshake::kAccepted) {
        // Unloads the library before the error is raised. A library that is no plugin is turned
        // away without a message, whatever `report` says.
        library.reset();
        if (handshake == Handshake::kIncompatible) Err_Raise(kErrIncompatiblePlugin, file);
        return nullptr;
    }
    // Loading a library again yields the same handle with one more reference. The table keeps one
    // reference for each plugin, and `library` gives the extra one back on return.
    return IsLoaded(library.get()) ? library.get() : plugins.loaded.emplace_back(library.release());
}

bool Plugins_Full() { return plugins.loaded.size() >= kMaxPlugins; }

void* Plugin_GetProc(PluginHandle plugin, const char* name, PluginReport report) {
    // An unknown handle is only compared, never used, and raises no error even with kErrors.
    if (!IsLoaded(plugin)) return nullptr;
    void* function = Export(plugin, name);
    if (!function && report == PluginReport::kErrors) Err_Raise(kErrNotInPlugin, name);
    return function;
}

void* Plugin_FindProc(const char* name) {
    // Plugins past the first 64 are skipped here but can still be reached through their handles.
    for (HMODULE plugin : std::span(plugins.loaded).first(std::min(plugins.loaded.size(), kMaxPlugins))) {
        if (void* function = Export(plugin, name)) return function;
    }
    return nullptr;
}

int32_t Plugin_Call(PluginHandle plugin, const char* name, int32_t argument, PluginReport report) {
    void* function = Plugin_GetProc(plugin, name, report);
    return function ? Foreign_Call(function, argument) : 0;
}

void Plugins_Close() {
    Diag_Printf(",DLL");
    if (HMODULE port_library = std::exchange(plugins.port_library, nullptr)) FreeLibrary(port_library);
    // The table is emptied before the first library is freed, so a second call finds nothing to
    // free.
    for (HMODULE plugin : std::exchange(plugins.loaded, {})) FreeLibrary(plugin);
}

bool Port_Load(const std::string& path) {
    // Once a library is loaded, later paths are ignored; after a failure the next call tries
    // again.
    if (!plugins.port_library) plugins.port_library = LoadLibraryA(path.c_str());
    return plugins.port_library;
}

std::optional<int16_t> Port_In(int port) {
    void* function = Export(plugins.port_library, "InPort");
    if (!function) return std::nullopt;
    // Keeps the low 16 bits as a signed number, so 65535 is read as -1.
    return static_cast<int16_t>(Foreign_Call(function, port));
}

bool Port_Out(int port, int value) {
    void* function = Export(plugins.port_library, "OutPort");
    if (function) Foreign_Call(function, port, value);
    return function;
}

}  // namespace tesmar
