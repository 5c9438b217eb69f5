// A "//@" line of a test script: a keyword and its arguments. docs/testing.md lists them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmar {

/// A line of a script, for failure messages.
struct Place {
    std::string file;
    int line = 0;

    /// Fails the running test, and points at this line.
    void Fail(const std::string& reason) const;
};

/// Arguments are taken off the front, so a handler reads like the directive's grammar.
class Directive {
public:
    Directive(std::string_view text, Place place);

    const std::string& Keyword() const { return keyword_; }
    void Fail(const std::string& reason) const { place_.Fail(reason); }

    /// The next word; empty at the end.
    std::string Word();

    /// Takes the next word if it is this one.
    bool Accept(std::string_view word);

    /// The next word as a number. If it is missing: `fallback`, or a failure when there is none.
    int Number(std::optional<int> fallback = std::nullopt);

    /// All that is left. In double quotes it may have escapes and outer blanks.
    std::string Text();

private:
    std::string keyword_;
    std::string rest_;
    Place place_;
};

/// A script as the engine gets it, and what the harness has read in it.
struct ScannedScript {
    std::string text;  ///< Every call of an expect function has been given its line as a first argument.
    std::vector<Directive> directives;
    std::vector<int> expectation_lines;
};

/// `start` is the place of the script's first line.
ScannedScript ScanScript(std::string_view text, const Place& start);

}  // namespace tesmar
