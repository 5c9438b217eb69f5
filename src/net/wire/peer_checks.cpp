#include "net/wire/peer_checks.h"

#include <algorithm>
#include <span>

#include "base/path.h"

namespace tesmar::net {
namespace {

struct FieldRange {
    int begin, end;
};
constexpr FieldRange kWritableFields[] = {{16, 100}, {104, 144}, {148, 548}, {556, 572}};
constexpr int kString1 = 592, kString2 = 596;
constexpr size_t kLongestModelName = 31;

/// What an entity can show: models, terrains, map entities and sprites. The loader picks its importer from the name, so
/// any other file would reach the image importer and fail there with an error that ends the game.
constexpr std::string_view kModelExtensions[] = {"mdl", "x", "hmp", "wmb"};
constexpr std::string_view kSpriteExtensions[] = {"pcx", "bmp", "tga", "dds", "png", "jpg"};

bool HasOneOf(std::string_view name, std::span<const std::string_view> extensions) {
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return Path_HasExt(name, extension); });
}

}  // namespace

bool Wire_WritableField(int offset, int size) {
    if (offset % 4 != 0 || size <= 0) return false;
    return std::ranges::any_of(kWritableFields,
                               [&](FieldRange range) { return offset >= range.begin && offset <= range.end - size; });
}

bool Wire_StringField(int offset) { return offset == kString1 || offset == kString2 || Wire_WritableField(offset, 4); }

std::string Wire_SafeModelName(std::string_view name) {
    const std::string_view file = Path_FileName(name);
    if (file.empty() || file.size() > kLongestModelName || file.find(':') != std::string_view::npos ||
        file.front() == '*' || file.front() == '^' || std::ranges::count(file, '.') != 1 ||
        !(HasOneOf(file, kModelExtensions) || Wire_IsSpriteName(file))) {
        return {};
    }
    return std::string(file);
}

bool Wire_IsSpriteName(std::string_view file) { return HasOneOf(file, kSpriteExtensions); }

}  // namespace tesmar::net
