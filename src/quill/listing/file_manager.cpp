// Source files are kept whole, so a message quotes the text that was compiled, whatever became of the file.
#include "quill/listing/file_manager.h"

#include <algorithm>

namespace tesmar::quill {
namespace {

std::vector<uint32_t> LineStarts(std::string_view text) {
    std::vector<uint32_t> starts = {0};
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1)) {
        starts.push_back(static_cast<uint32_t>(end + 1));
    }
    return starts;
}

/// Line `number` of a file, counted from 1, without its line end.
std::string_view LineOf(const FileInfo& file, int32_t number) {
    if (number < 1 || static_cast<size_t>(number) > file.line_starts.size()) return {};
    std::string_view text = std::string_view(file.text).substr(file.line_starts[static_cast<size_t>(number) - 1]);
    text = text.substr(0, text.find('\n'));
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

int32_t FileManager::AddFile(std::string_view path, std::string_view text) {
    const auto known = std::find_if(files_.begin(), files_.end(), [&](const FileInfo& file) {
        return path.empty() ? file.text == text : file.path == path;
    });
    const auto index = static_cast<int32_t>(known - files_.begin());
    if (known == files_.end()) files_.push_back({std::string(path), std::string(text), LineStarts(text)});
    return index;
}

const FileInfo& FileManager::FileAt(int32_t index) const {
    static const FileInfo kNoFile;
    return static_cast<size_t>(index) < files_.size() ? files_[static_cast<size_t>(index)] : kNoFile;
}

Location FileManager::Locate(SourcePosition position) const {
    const FileInfo& file = FileAt(position.file);
    const std::string line(LineOf(file, position.line));
    return {" '" + (file.path.empty() ? "MAIN" : file.path) + "' line " + std::to_string(position.line) + ": ",
            line.empty() ? "" : "< " + line + " >\n"};
}

std::vector<std::string> FileManager::ErrorText(SourcePosition position, std::string_view message) const {
    const Location location = Locate(position);
    std::vector<std::string> messages = {"Error in " + location.place + std::string(message) + "\n"};
    if (!location.line_text.empty()) messages.push_back(location.line_text);
    return messages;
}

}  // namespace tesmar::quill
