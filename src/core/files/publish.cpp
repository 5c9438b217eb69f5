// The publish settings and the marker of compiled code.
#include "core/files/publish.h"

#include <algorithm>

#include "base/text.h"

namespace tesmar {
namespace {

/// One of two version bytes completes the marker.
constexpr std::string_view kCodeMarker("\xAA\x55\x01\x4A\x43\x02\x00", 7);
constexpr size_t kSmallestCodeBlock = 177;

}  // namespace

// Zeros would otherwise take no room in the file, and leave nothing to patch.
__attribute__((section(".publish"))) PublishSettings publish_settings = {};

void Publish_Apply(std::string& main_file, int& size_setting) {
    if (publish_settings.main_file[0]) main_file = Str_Upper(Str_Field(publish_settings.main_file));
    size_setting = std::max(size_setting, publish_settings.minimum_size);
}

std::optional<size_t> Code_FindBlock(ByteSpan file) {
    const std::string_view bytes = AsText(file);
    for (size_t at = 0; (at = bytes.find(kCodeMarker, at)) != std::string_view::npos; ++at) {
        if (bytes.size() - at < kSmallestCodeBlock) break;
        const char version = bytes[at + kCodeMarker.size()];
        if (version == 0x00 || version == 0x07) return at;
    }
    return std::nullopt;
}

}  // namespace tesmar
