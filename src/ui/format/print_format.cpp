// A conversion is '%', then flags, a width and a precision in digits (no '*', which would take another argument), an
// optional length letter, and the conversion letter. "%%" converts nothing.
#include "ui/format/print_format.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace tesmar {
namespace {

enum class Argument { kNone, kDouble, kText, kInvalid };

Argument ConversionAt(std::string_view format, size_t& i) {
    ++i;  // the '%'
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    const bool is_long = i < format.size() && format[i] == 'l';
    if (is_long) ++i;
    if (i >= format.size()) return Argument::kInvalid;
    const char letter = format[i++];
    if (letter == '%') return is_long ? Argument::kInvalid : Argument::kNone;
    if (std::strchr("fFeEgGaA", letter)) return Argument::kDouble;
    if (letter == 's' && !is_long) return Argument::kText;
    return Argument::kInvalid;
}

/// Whether the format converts at most one argument, and that of the wanted type.
bool Accepts(std::string_view format, Argument wanted) {
    int conversions = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const Argument argument = ConversionAt(format, i);
        if (argument == Argument::kNone) continue;
        if (argument != wanted || ++conversions > 1) return false;
    }
    return true;
}

template <typename Value>
std::string Print(std::string_view format, Argument type, Value value, size_t limit) {
    const std::string terminated(format);
    if (!Accepts(terminated, type)) return terminated.substr(0, limit);
    std::vector<char> buffer(limit + 1);
    std::snprintf(buffer.data(), buffer.size(), terminated.c_str(), value);
    return buffer.data();
}

}  // namespace

std::string Format_Number(std::string_view format, double value, size_t limit) {
    return Print(format, Argument::kDouble, value, limit);
}

std::string Format_Text(std::string_view format, const char* text, size_t limit) {
    return Print(format, Argument::kText, text ? text : "", limit);
}

}  // namespace tesmar
