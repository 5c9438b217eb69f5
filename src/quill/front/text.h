// The few text operations that the front end needs beyond the standard library's.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace tesmar::quill {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool StartsWord(char c) { return Char_IsLetter(c) || c == '_'; }
constexpr bool ContinuesWord(char c) { return StartsWord(c) || Char_IsDigit(c); }

/// The text without white space at either end.
constexpr std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\r\v";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

/// The text with `replacement` for every `part`, which must not be empty.
inline std::string ReplaceAll(std::string_view text, std::string_view part, std::string_view replacement) {
    std::string result;
    for (size_t at; (at = text.find(part)) != std::string_view::npos; text.remove_prefix(at + part.size())) {
        result.append(text.substr(0, at)).append(replacement);
    }
    return result.append(text);
}

/// A name in single quotes, as messages show it.
inline std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace tesmar::quill
