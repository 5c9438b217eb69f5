// Folder variables, and the paths of files in the save folder.
#include <windows.h>

#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "core/files/files.h"
#include "core/state.h"
#include "platform/registry.h"

namespace tesmar {
namespace {

constexpr size_t kLongestPath = 255;

std::string ProgramFilesFolder() {
    return Reg_ReadString(RegRoot::kLocalMachine, R"(Software\Microsoft\Windows\CurrentVersion)", "ProgramFilesDir")
        .value_or("");
}

struct FolderVariable {
    std::string_view name;
    std::string (*value)();
};

constexpr FolderVariable kFolderVariables[] = {
    {"%EXE_DIR%", [] { return std::string(Str_Field(engine_texts.exe_dir)); }},
    {"%SAVE_DIR%", [] { return std::string(Str_Field(engine_texts.save_dir)); }},
    {"%PROG_DIR%", ProgramFilesFolder},
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

/// A name in a folder, with one backslash between them; the name alone if the folder is empty.
std::string Joined(std::string folder, std::string_view name) {
    if (!name.empty() && IsSeparator(name[0])) name.remove_prefix(1);
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
    return folder.append(name);
}

bool EnsureFolder(const std::string& folder) {
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_DIRECTORY;
}

/// A name with its folder variable replaced, at full length.
std::string Expanded(std::string_view path) {
    for (const auto& [name, value] : kFolderVariables) {
        if (Str_StartsWith(path, name)) return Joined(value(), path.substr(name.size()));
    }
    return std::string(path);
}

/// A file name split where a number goes: `stem` is the name without its extension, and `ending` the number, a point
/// and the extension; without a number the name is all stem.
struct NumberedName {
    std::string stem;
    std::string ending;
};

NumberedName SplitNumbered(std::string_view name, int number, std::string_view extension) {
    if (number < 0) return {std::string(name), {}};
    if (!Path_Ext(name).empty()) extension = Path_Ext(name);
    return {std::string(Path_CutExt(name)), std::to_string(number) + "." + std::string(extension)};
}

/// `path` and `ending`, cut to the longest path. What is cut comes out of the path, never out of the ending, so that
/// the numbered files of one long name stay apart.
std::string CutBefore(std::string path, std::string_view ending) {
    path.resize(std::min(path.size(), kLongestPath - std::min(ending.size(), kLongestPath)));
    return path.append(ending);
}

}  // namespace

std::string Res_ExpandPath(std::string_view path) { return Expanded(path).substr(0, kLongestPath); }

std::string File_SaveFolder() {
    const std::string folder = Res_ExpandPath(Str_Field(engine_texts.save_dir));
    char full[MAX_PATH];
    const DWORD length = folder.empty() ? 0 : GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? full : folder;
}

bool File_MakeSaveFolder() {
    const std::string folder = File_SaveFolder();
    return folder.empty() || EnsureFolder(folder);
}

std::optional<std::string> File_SavePath(std::string_view name, int number, SavePathMode mode,
                                         std::string_view extension) {
    const NumberedName file = SplitNumbered(name, number, extension);
    if (mode == SavePathMode::kExisting) {
        const auto found = File_FindOnDisk(CutBefore(Expanded(file.stem), file.ending));
        return found && found->size > 0 ? std::optional(found->path) : std::nullopt;
    }
    if (mode == SavePathMode::kAsGiven || file.stem.find('\\') != std::string::npos) {
        return CutBefore(Expanded(file.stem), file.ending);
    }

    if (mode == SavePathMode::kCreateFolder && !File_MakeSaveFolder()) return std::nullopt;
    const std::string folder = File_SaveFolder();
    return CutBefore(Joined(folder, file.stem), file.ending);
}

std::optional<std::string> File_ScreenshotPath(std::string_view name, int number, SavePathMode mode) {
    constexpr std::string_view kExtension = "jpg";
    const std::string file =
        number < 0 && Path_Ext(name).empty() ? std::string(name) + '.' + std::string(kExtension) : std::string(name);
    return File_SavePath(file, number, mode, kExtension);
}

}  // namespace tesmar
