// The directives IFDEF, IFNDEF, IFELSE, ENDIF, DEFINE and UNDEF. They are ordinary statements, which the definition
// loop offers here before anyone else sees them.
#pragma once

#include <vector>

namespace tesmar {

/// The IFDEF levels of one parse.
class Preprocessor {
public:
    /// Carries out the current statement if it is a directive. True when it was one, or lies in a skipped level.
    bool Consumes();

    bool Skipping() const { return skips_.back(); }

    /// Whether every IFDEF has had its ENDIF.
    bool Balanced() const { return skips_.size() == 1; }

private:
    bool RunDirective();
    void Push(bool wanted_defined);
    void Else();
    void Pop();

    std::vector<bool> skips_{false};  // the first is the text itself
};

}  // namespace tesmar
