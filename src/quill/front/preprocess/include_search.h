// Where an included file is looked for. Includes come straight from the disk, not through the engine's search paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quill/front/host.h"

namespace tesmar::quill {

struct IncludeCandidates {
    std::string name;  ///< as messages show it
    std::vector<std::string> paths;
};

class IncludeSearch {
public:
    explicit IncludeSearch(FrontEndHost& host) : host_(host) {}

    /// Adds the folder that a PRAGMA_PATH define names, for quoted includes.
    void AddFolder(std::string_view value);

    /// The paths to try, in order, for the argument of an "#include" in the file `includer`. Both forms look beside
    /// that file first; then <name> looks in the host's include folder and "name" in the added folders.
    IncludeCandidates Candidates(std::string_view argument, std::string_view includer) const;

private:
    FrontEndHost& host_;
    std::vector<std::string> folders_;
};

}  // namespace tesmar::quill
