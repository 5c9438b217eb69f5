/*
 * Puts numbered marks before lines, then reads them back from the preprocessor's output to learn
 * where its lines were written. Mark runs for every text first, Unmark once after that and Origin
 * last, all on one object, because a mark is an index into the origins that the texts share.
 */
#include "platform/effect/line_map.h"

#include <algorithm>
#include <charconv>

namespace tesmar::fx {
namespace {

/// Takes the first line, with its line feed, off `text`.
std::string_view TakeLine(std::string_view& text) {
    // Without a line feed the whole rest is the line. The text must not be empty, or nothing would
    // be taken off.
    const std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
    text.remove_prefix(line.size());
    return line;
}

/// A mark must not hide a directive, or come between a macro and its arguments.
bool CanTakeMark(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && line[first] != '#' && line[first] != '(';
}

}  // namespace

std::string LineMap::Mark(std::string_view text, std::string_view name) {
    std::string marked;
    bool continued = false;
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = TakeLine(text);
        // A mark after a backslash would end up inside the macro that the line continues.
        if (!continued && CanTakeMark(line)) {
            marked += "@" + std::to_string(origins_.size()) + " ";
            origins_.push_back(std::string(name) + "(" + std::to_string(number) + ")");
        }
        marked += line;
        continued = line.ends_with("\\\n") || line.ends_with("\\\r\n");
    }
    return marked + '\n';
}

std::string LineMap::Unmark(std::string_view preprocessed) {
    std::string text;
    size_t mark = 0;
    bool in_string = false;
    for (size_t i = 0; i < preprocessed.size(); ++i) {
        const char c = preprocessed[i];
        if (c == '@' && !in_string) {
            const char* const end = preprocessed.data() + preprocessed.size();
            const char* const digits = std::find_if(preprocessed.data() + i + 1, end, [](char d) { return d != ' '; });
            size_t number = 0;
            const auto parsed = std::from_chars(digits, end, number);
            if (parsed.ec == std::errc() && number < origins_.size()) {
                mark = number;
                // Stops on the mark's last digit, which the loop then steps past.
                i = parsed.ptr - preprocessed.data() - 1;
                continue;
            }
        }
        // A line without a mark takes the last one seen before it.
        if (c == '\n') marks_.push_back(mark);
        in_string = c != '\n' && in_string != (c == '"' && !text.ends_with('\\'));
        text += c;
    }
    marks_.push_back(mark);
    return text;
}

std::string LineMap::Origin(int line) const {
    if (marks_.empty()) return origins_[0];
    // Lines count from 1, so 0 reads as the first, and one past the end as the last.
    return origins_[marks_[std::clamp<int>(line, 1, static_cast<int>(marks_.size())) - 1]];
}

}  // namespace tesmar::fx
