// Asks Windows where the host is.
#include "app/host.h"

#include <windows.h>

#include "base/path.h"
#include "base/text.h"
#include "core/state.h"

namespace tesmar {
namespace {

void NoteCurrentFolder() {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    Str_Copy(engine_texts.work_dir, std::string(Str_CutLastChar(folder, '\\')) + '\\');
}

}  // namespace

void Host_FindPaths() {
    char path[MAX_PATH] = "";
    // The byte held back stays zero, so even a truncated path is terminated.
    GetModuleFileNameA(nullptr, path, sizeof path - 1);
    host.program_path = path;

    const std::string_view file_name = Path_FileName(path);
    const std::string_view folder(path, file_name.data());
    Str_Copy(engine_texts.app_name, file_name);
    Str_Copy(engine_texts.exe_dir, folder);
    host.base_folder = Path_BaseFolder(folder);
    NoteCurrentFolder();
}

// The folder is read back from Windows, so work_dir stays true even if the change fails.
void Host_ChangeFolder(const std::string& folder) {
    SetCurrentDirectoryA(folder.c_str());
    NoteCurrentFolder();
}

}  // namespace tesmar
