#include "net/wire/peer_checks.h"

#include <algorithm>

#include "base/path.h"

namespace tesmar::net {
namespace {

struct FieldRange {
    int begin, end;
};
constexpr FieldRange kWritableFields[] = {{16, 100}, {104, 144}, {148, 548}, {556, 572}};
constexpr int kString1 = 592, kString2 = 596;
constexpr size_t kLongestModelName = 31;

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
        file.front() == '*' || file.front() == '^') {
        return {};
    }
    return std::string(file);
}

}  // namespace tesmar::net
