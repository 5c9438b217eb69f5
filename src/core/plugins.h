// Plugin libraries and the port library. A plugin is any library that exports Z6_DLLAPI, which is given the engine
// variable block, or Z5_DLLAPI, which is given the older interface table. It stays loaded until shutdown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HINSTANCE__;

namespace tesmar {

using PluginHandle = HINSTANCE__*;

inline constexpr char kPortLibraryName[] = "tsmport.dll";

enum class PluginReport { kSilent, kErrors };

/// Sets what Z5_DLLAPI is given.
void Plugin_SetLegacyInterface(void* table);

/// Loads a library, introduces the engine to it and enters it in the table of plugins. Null if it cannot be loaded, is
/// no plugin or wants a later engine; the last is always reported.
PluginHandle Plugin_Open(const std::string& file, PluginReport report);

/// Whether the table has no room for another plugin.
bool Plugins_Full();

/// An export of an open plugin; null if there is none, or no such plugin.
void* Plugin_GetProc(PluginHandle plugin, const char* name, PluginReport report);

/// The export of that name in the first plugin that has it, or null.
void* Plugin_FindProc(const char* name);

/// Calls a plugin's export with one argument; 0 if there is no such export.
int32_t Plugin_Call(PluginHandle plugin, const char* name, int32_t argument, PluginReport report);

/// Frees the port library and every plugin.
void Plugins_Close();

/// Loads the port library, unless it is loaded already. False if it is not there.
bool Port_Load(const std::string& path);

/// Reads a hardware port; nothing without the port library.
std::optional<int16_t> Port_In(int port);

/// Writes to a hardware port; false without the port library.
bool Port_Out(int port, int value);

}  // namespace tesmar
