// The file is read when the first effect includes something, and kept.
#include "gfx/material/effect_include.h"

#include <algorithm>

#include "base/text.h"
#include "core/files/files.h"

namespace tesmar {
namespace {

// Serves the includes of effects from sections cut out of one file, which is split at the first
// Open and then searched in file order.
constexpr std::string_view kSectionMark = "section:";
constexpr size_t kMaxSections = 40;

}  // namespace

std::vector<std::string> Effect_SplitSections(std::string_view text) {
    std::vector<std::string> sections;
    for (size_t mark = text.find(kSectionMark); mark != text.npos && sections.size() < kMaxSections;) {
        const size_t name = std::min(text.find_first_not_of(' ', mark + kSectionMark.size()), text.size());
        mark = text.find(kSectionMark, name);
        // The cut falls after the "//" of the next mark, so each section but the last ends in a
        // stray "//", which the added line break closes. After the last mark, `mark` is npos and
        // substr stops at the end of the text.
        sections.push_back("//" + std::string(text.substr(name, mark - name)) + "\n");
    }
    return sections;
}

HRESULT CIncludeManager::Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* size) {
    *data = "";
    *size = 0;
    if (!sections_) {
        const FileData file = File_Load("default.fx");
        // Nothing is cached on failure, so the next include tries the file again.
        if (!file) return E_FAIL;
        sections_ = Effect_SplitSections(file.Text());
    }
    const std::string head = "//" + std::string(name);
    for (const std::string& section : *sections_) {
        // The text handed out belongs to the cache and is valid until Forget; Close has nothing to
        // free.
        if (!Str_StartsWith(section, head)) continue;
        *data = section.data();
        *size = section.size();
        break;
    }
    return S_OK;
}

}  // namespace tesmar
