// What a packaged game carries inside the engine or its host: settings that override the command line, and compiled
// code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace tesmar {

/// All zero in a plain engine; a packaging tool patches it in the library's file.
struct PublishSettings {
    char main_file[20];
    int32_t minimum_size;  ///< Of the level arena, in megabytes.
    uint32_t file_hashes[40];
};

extern PublishSettings publish_settings;

/// Replaces the main file and raises the size setting, where the publish settings ask for it.
void Publish_Apply(std::string& main_file, int& size_setting);

/// The offset of the marker that starts a block of compiled code in a file.
std::optional<size_t> Code_FindBlock(ByteSpan file);

}  // namespace tesmar
