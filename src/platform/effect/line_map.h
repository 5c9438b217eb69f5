// Keeps track of where lines came from. The system's preprocessor joins texts and drops lines without leaving #line
// directives, so each line goes in with a mark, "@number", that comes out unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tesmar::fx {

class LineMap {
public:
    /// The text with its lines marked. `name` is empty for the effect's own text.
    std::string Mark(std::string_view text, std::string_view name);

    /// The preprocessor's output with the marks blanked out.
    std::string Unmark(std::string_view preprocessed);

    /// "name(line)" of where that line of the unmarked text was written.
    std::string Origin(int line) const;

private:
    std::vector<std::string> origins_ = {"(1)"};  // by mark
    std::vector<size_t> marks_;                   // by line of the unmarked text, from 0
};

}  // namespace tesmar::fx
