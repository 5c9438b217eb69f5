// The fixtures enter themselves into one table before main starts.
#include "fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tesmar {
namespace {

// Keeps a table from file name to builder function, which Fixture objects fill and Fixture_Build
// searches. The table is a local static, so it exists as soon as the first Fixture needs it,
// whichever file that one is in.
auto& Builders() {
    static std::map<std::string, Bytes (*)(), std::less<>> builders;
    return builders;
}

}  // namespace

Fixture::Fixture(std::string_view file_name, Bytes (*build)()) {
    // emplace keeps the first entry and gives false for a second of the same name, which ends the
    // program.
    if (Builders().emplace(file_name, build).second) return;
    std::fprintf(stderr, "Two fixtures are named %s\n", std::string(file_name).c_str());
    std::exit(1);
}

std::optional<Bytes> Fixture_Build(std::string_view file_name) {
    auto builder = Builders().find(file_name);
    return builder == Builders().end() ? std::nullopt : std::optional(builder->second());
}

}  // namespace tesmar
