// Lists folders, and hands what it finds to core/plugins.h and core/files/files.h.
#include "app/plugin_folders.h"

#include <windows.h>

#include <vector>

#include "app/host.h"
#include "base/path.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/options.h"
#include "core/plugins.h"
#include "core/state.h"
#include "media/input/wii.h"

namespace tesmar {
namespace {

// Finds plugins and archives by searching folders, and opens them in the order the system lists
// them. Plugins_Load turns its argument into a path through ResolveFolder and opens the DLLs that
// ListFiles returns, while Port_Open goes straight to one fixed file. Folder strings must end in a
// backslash here, since file names are simply appended.
constexpr char kPluginFolder[] = "tesmar_plugins\\";
constexpr size_t kMaxArchives = 32;

/// The names of the files with an extension, in the system's order.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // With the folder "C:\Game\" and the extension "dll" the pattern is "C:\Game\*.dll".
    const HANDLE search = FindFirstFileA((folder + "*." + extension).c_str(), &found);
    // A folder that does not exist and one without a match both give an empty list, and there is
    // no handle to close.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // The pattern also matches short names, and so "plugin.dll_off".
        const bool is_file = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        if (is_file && Path_HasExt(found.cFileName, extension)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string ResolveFolder(std::string_view folder) {
    if (folder.empty()) return host.base_folder + kPluginFolder;
    if (folder.ends_with('.')) return engine_texts.work_dir;
    // The closing backslash is cut if present and then added, so "plug" and "plug\" both give
    // "plug\".
    return std::string(Str_CutLastChar(folder, '\\')) + '\\';
}

}  // namespace

void Plugins_Load(std::string_view folder) {
    const std::string path = ResolveFolder(folder);
    for (const std::string& name : ListFiles(path, "dll")) {
        if (Plugins_Full()) return;
        // Port_Open loads this library from the same default folder, so it must not be opened here
        // as a plugin as well.
        if (Str_EqualNoCase(name, kPortLibraryName)) continue;
        const PluginHandle plugin = Plugin_Open(path + name, PluginReport::kSilent);
        // A library that does not open is passed over, and the rest are still tried.
        if (!plugin) continue;
        Status_Print("\n%s opened", name.c_str());
        if (Str_EqualNoCase(name, kWiiLibraryName) && Options_Get().joysticks && Wii_Open(plugin) == 1) {
            Diag_Printf(" - Bluetooth input device found");
            Wii_Status();
        }
    }
}

void Port_Open() { Port_Load(host.base_folder + kPluginFolder + kPortLibraryName); }

void Wrs_LoadAll() {
    std::vector<std::string> names = ListFiles(engine_texts.work_dir, "wrs");
    // Of 40 archives the first 32 in the system's order are kept.
    if (names.size() > kMaxArchives) names.resize(kMaxArchives);
    for (const std::string& name : names) {
        Res_AddResource(name);
        Status_Print("\n%s opened", name.c_str());
    }
}

}  // namespace tesmar
