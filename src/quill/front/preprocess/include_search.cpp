// Builds the candidate paths of an include as plain texts; the preprocessor tries them.
#include "quill/front/preprocess/include_search.h"

#include <optional>

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

/// What stands between the first `open` and the last `close`.
std::optional<std::string_view> Between(std::string_view text, char open, char close) {
    const size_t first = text.find(open);
    const size_t last = text.rfind(close);
    if (first == std::string_view::npos || last == std::string_view::npos || last <= first) return std::nullopt;
    return text.substr(first + 1, last - first - 1);
}

bool IsAbsolute(std::string_view path) {
    return path.starts_with('\\') || path.starts_with('/') || path.find(':') == 1;
}

/// The path up to and including its last backslash.
std::string CurrentSourceDir(std::string_view path) { return std::string(path.substr(0, path.rfind('\\') + 1)); }

}  // namespace

void IncludeSearch::AddFolder(std::string_view value) {
    std::string folder = ReplaceAll(ReplaceAll(value, ";", ""), "\\\\", "\\");
    std::erase(folder, '"');
    folders_.push_back(ReplaceAll(folder, "%EXE_DIR%\\", host_.GetExeDirectory()));
}

IncludeCandidates IncludeSearch::Candidates(std::string_view argument, std::string_view includer) const {
    const std::optional<std::string_view> quoted = Between(argument, '"', '"');
    const std::optional<std::string_view> angled = Between(argument, '<', '>');
    if (!quoted && !angled) return {std::string(argument), {}};

    const std::string exe_folder = host_.GetExeDirectory();
    const std::string name = Str_Lower(quoted ? ReplaceAll(*quoted, "%EXE_DIR%", exe_folder) : std::string(*angled));
    if (IsAbsolute(name)) return {name, {name}};

    std::vector<std::string> paths = {CurrentSourceDir(includer) + name};
    if (quoted) {
        for (const std::string& folder : folders_) paths.push_back(folder + "\\" + name);
    } else {
        paths.push_back(exe_folder + "include\\" + name);
    }
    return {name, paths};
}

}  // namespace tesmar::quill
