// The command line: words that begin with '-' or '/' are options, and any other names the main file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/options.h"

namespace tesmar {

/// A WDL name that -d defines.
struct CommandLineDefine {
    std::string name;
    std::string value;
    bool operator==(const CommandLineDefine&) const = default;
};

/// Sets Options_Get(), the option and network bits of the engine state, and the save folder and the multiplayer names.
/// Unknown options are ignored. Returns the defines, which have to wait for the WDL compiler.
std::vector<CommandLineDefine> Options_Parse(std::string_view command_line);

}  // namespace tesmar
