// Generated files that a script can ask for by name, with "//@ fixture NAME".
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.h"

namespace tesmar {

/// Define one at namespace scope, in any file of tests/scripts/fixtures/:
///
///     const Fixture kRoom("room.wmb", [] { return LevelBuilder().Box(...).Build(); });
struct Fixture {
    Fixture(std::string_view file_name, Bytes (*build)());
};

/// The bytes of a fixture; nothing if no fixture has that name.
std::optional<Bytes> Fixture_Build(std::string_view file_name);

}  // namespace tesmar
