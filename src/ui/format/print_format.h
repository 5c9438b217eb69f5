// Formats that scripts give to number displays and texts. They reach printf only when they hold at most one conversion
// of the type that will be passed; any other is shown as it stands.
#pragma once

#include <string>
#include <string_view>

namespace tesmar {

/// The format applied to a number, at most `limit` characters.
std::string Format_Number(std::string_view format, double value, size_t limit);

/// The format applied to a text, at most `limit` characters.
std::string Format_Text(std::string_view format, const char* text, size_t limit);

}  // namespace tesmar
