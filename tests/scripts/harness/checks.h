// The directives that are held against a finished run, and the checks that every run gets.
#pragma once

#include "directive.h"
#include "run_folder.h"

namespace tesmar {

struct Outcome {
    const RunFolder& folder;
    std::optional<uint32_t> exit_status;  ///< Nothing when the time ran out.
    std::string log;
    std::vector<std::string> boxes;
};

bool IsCheck(const Directive& directive);

/// Beyond what `directives` ask, a run must end normally, and without a box or a logged error that they do not name.
void ApplyChecks(std::vector<Directive> directives, const Outcome& outcome, const Place& script);

}  // namespace tesmar
