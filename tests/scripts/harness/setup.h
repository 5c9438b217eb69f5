// The directives that take effect before a run: options, files and input.
#pragma once

#include "directive.h"
#include "run_folder.h"

namespace tesmar {

/// No devices, no start window, and nothing that waits for a key.
inline constexpr char kUnattendedOptions[] = "-DIAG -EQ -E0 -NWND -NS -NJ -NV";

/// How the host is to be started.
struct Launch {
    std::string program = "script_host.exe";
    std::string main_file;
    std::string options = kUnattendedOptions;
    std::string host_plan;
    std::filesystem::path data_folder;
    int seconds_allowed = 60;

    std::string CommandLine() const { return program + ' ' + main_file + ' ' + options; }
};

/// Carries a directive out if it has anything to do before the run, and tells whether it had.
bool ApplySetup(Directive directive, const RunFolder& folder, Launch& launch);

}  // namespace tesmar
