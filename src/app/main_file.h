// The main file's extension decides what kind of run this is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesmar {

struct MainFile {
    std::string name;     ///< The file to compile or to show.
    std::string archive;  ///< The resource archive that goes with it; may be empty.
    uint32_t mode = 0;    ///< MODE_ bits.
    bool operator==(const MainFile&) const = default;
};

/// What a name in upper case stands for; nothing for an extension that the engine does not know.
std::optional<MainFile> MainFile_Classify(std::string_view name);

}  // namespace tesmar
