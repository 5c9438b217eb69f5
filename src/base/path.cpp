// File names taken apart and put together.
#include "base/path.h"

#include <vector>

#include "base/text.h"

namespace tesmar {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kSeparators = "/\\";
constexpr size_t kLongestExtension = 3;
constexpr size_t kLongestSafeName = 31;

/// The extension with its point, or empty.
std::string_view PointAndExtension(std::string_view name) {
    const std::string_view tail = Str_Tail(Path_FileName(name), kLongestExtension + 1);
    const size_t point = tail.rfind('.');
    return point == npos ? std::string_view() : tail.substr(point);
}

}  // namespace

std::string_view Path_FileName(std::string_view path) {
    const size_t separator = path.find_last_of(kSeparators);
    return separator == npos ? path : path.substr(separator + 1);
}

std::optional<std::string_view> Path_Dir(std::string_view path) {
    const size_t separator = path.find_last_of(kSeparators);
    if (separator == npos) return std::nullopt;
    return path.substr(0, separator);
}

std::string_view Path_BaseFolder(std::string_view program_folder) {
    // A folder whose name merely ends in these letters, such as "cabin", holds the game itself.
    constexpr std::string_view kProgramsFolder = "bin";
    const std::string_view folder = program_folder.substr(0, program_folder.find_last_not_of(kSeparators) + 1);
    const std::string_view name = Path_FileName(folder);
    if (!Str_EqualNoCase(name, kProgramsFolder) || name.size() == folder.size()) return program_folder;
    return program_folder.substr(0, folder.size() - name.size());
}

std::string_view Path_Ext(std::string_view name) {
    const std::string_view extension = PointAndExtension(name);
    return extension.empty() ? extension : extension.substr(1);
}

bool Path_HasExt(std::string_view name, std::string_view extension) {
    return Str_EqualNoCase(Path_Ext(name), extension);
}

std::string Path_Key(std::string_view path) {
    // The separators that open a path (the root, or the two of a network name) say where it starts, so they stay.
    const size_t root = std::min(path.find_first_not_of(kSeparators), path.size());
    std::vector<std::string_view> folders;
    for (size_t start = root; start < path.size();) {
        const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
        const std::string_view folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder == ".") continue;
        if (folder != "..") {
            folders.push_back(folder);
        } else if (folders.empty() ? root > 0 : folders.back().ends_with(':')) {
            // Nothing is above a root or a drive.
        } else if (folders.empty() || folders.back() == "..") {
            folders.push_back(folder);  // a relative path that leaves the folder it starts in
        } else {
            folders.pop_back();
        }
    }
    std::string key(root, '\\');
    for (const std::string_view folder : folders) key.append(folder).push_back('\\');
    if (!folders.empty()) key.pop_back();
    return Str_Lower(key);
}

std::string_view Path_CutExt(std::string_view name) {
    return name.substr(0, name.size() - PointAndExtension(name).size());
}

std::string Path_InsertSuffix(std::string_view name, std::string_view suffix) {
    return std::string(Path_CutExt(name)).append(suffix).append(PointAndExtension(name));
}

std::optional<std::string> File_SafeName(std::string_view name) {
    std::string safe(name.substr(0, kLongestSafeName));
    size_t mark = safe.find('.');
    if (mark == npos) mark = safe.find('#');
    if (mark == npos) return std::nullopt;
    safe[mark] = '_';
    return safe;
}

}  // namespace tesmar
