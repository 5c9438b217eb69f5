// Reading `api.def`. Nothing is trimmed but the line feed.
#include "quill/back/module/api_def.h"

#include "quill/back/module/text_file.h"

namespace tesmar::quill {

void ApiDef::Load(const std::string& path) {
    constexpr size_t kMaxLineLength = 255;
    TextFile file;
    if (!file.Open(path)) return;
    while (const std::optional<std::string> line = file.ReadString(kMaxLineLength)) AddLine(*line);
}

void ApiDef::AddLine(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    const size_t cut = line.find(';');
    if (cut != std::string_view::npos) values_[std::string(line.substr(0, cut))] = line.substr(cut + 1);
}

std::string ApiDef::Lookup(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

}  // namespace tesmar::quill
