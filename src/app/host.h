// What the engine knows about the program that has opened it, and about this one run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tesmar {

struct Host {
    std::string program_path;  ///< The host's executable.
    std::string base_folder;   ///< Its folder, or the one above a folder named "bin". Ends in a backslash.
    int32_t debug_word = 0;    ///< The second argument of engine_open.
    std::vector<CommandLineDefine> defines;
    bool has_own_wdf = false;    ///< The game has a tesmar.wdf.
    bool compiled_only = false;  ///< Start-up has ended, as it was asked to, after compiling.
};

inline Host host;

/// Fills in the host's paths, and the folders and the name that scripts see.
void Host_FindPaths();

/// Makes a folder the current one, for the process and for the predefined string WORK_DIR.
void Host_ChangeFolder(const std::string& folder);

}  // namespace tesmar
