// Reads values from the Windows registry.
#pragma once

#include <optional>
#include <string>

namespace tesmar {

enum class RegRoot { kClassesRoot, kCurrentUser, kLocalMachine, kCurrentConfig, kUsers };

struct RegValue {
    bool is_text;
    std::string data;  ///< A text without its last terminator, or the raw bytes of any other type.
};

/// A value of a key, or the key's default value for an empty name; nothing if there is no such key or value.
std::optional<RegValue> Reg_Read(RegRoot root, const std::string& key_path, const std::string& value_name);

/// A text value; nothing if it is missing or of another type.
std::optional<std::string> Reg_ReadString(RegRoot root, const std::string& key_path, const std::string& value_name);

}  // namespace tesmar
