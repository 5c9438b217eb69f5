// Reading literals into constants, and finding structure members.
#include "quill/listing/symbol.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tesmar::quill {
namespace {

std::optional<uint32_t> ParseDigits(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (const char& digit : digits) {
        uint32_t digit_value = 0;
        // Digits are converted one at a time because `from_chars` would report an error for a
        // whole number that overflows, whereas here it must wrap: "4294967297" gives 1.
        if (std::from_chars(&digit, &digit + 1, digit_value, base).ec != std::errc()) return std::nullopt;
        value = value * static_cast<uint32_t>(base) + digit_value;
    }
    return value;
}

/// The power of ten of the first significant digit of an unsigned decimal number, as in 2 for 0.5e3. Only its sign
/// matters to the caller, so a long exponent is cut short.
int64_t DecimalMagnitude(std::string_view text) {
    const size_t exponent_at = std::min(text.find_first_of("eE"), text.size());
    const std::string_view mantissa = text.substr(0, exponent_at);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;

    std::string_view exponent_digits = text.substr(std::min(exponent_at + 1, text.size()));
    const bool negative = exponent_digits.starts_with('-');
    if (negative || exponent_digits.starts_with('+')) exponent_digits.remove_prefix(1);
    int64_t exponent = 0;
    for (char digit : exponent_digits) exponent = std::min<int64_t>(exponent * 10 + (digit - '0'), 1'000'000'000);

    // The unsigned difference may wrap, and the cast makes it negative: 250 has its point at 3 and
    // first digit at 0, which gives 2; 0.05 has them at 1 and 3, which gives -2.
    const auto position = static_cast<int64_t>(first < point ? point - first - 1 : point - first);
    return position + (negative ? -exponent : exponent);
}

std::optional<double> ParseReal(std::string_view text) {
    const char* end = text.data() + text.size();
    double value = 0;
    const auto read = std::from_chars(text.data(), end, value);
    // A number out of range is still well formed, so that error is let through. `from_chars`
    // leaves `value` alone then, and the magnitude decides: 1e400 becomes infinity, 1e-400 becomes
    // 0.
    if (read.ec == std::errc::invalid_argument || read.ptr != end) return std::nullopt;
    if (read.ec == std::errc()) return value;
    return DecimalMagnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

char Unescaped(char letter) {
    switch (letter) {
        case '0': return '\0';
        case 'a': return '\a';
        case 'b': return '\b';
        case 't': return '\t';
        case 'n': return '\n';
        case 'v': return '\v';
        case 'f': return '\f';
        case 'r': return '\r';
        case 's': return ';';
        // Covers the quote, the backslash and the separators that had to be escaped to get through
        // a listing.
        default: return letter;
    }
}

}  // namespace

std::optional<Constant> ParseNumberText(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);

    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    // Hexadecimal has to be ruled out first, since 'E' is also one of its digits: "0x1E" is the
    // integer 30, not a real.
    if (!hexadecimal && (text.find_first_of(".eE") != std::string_view::npos || text == "inf" || text == "nan")) {
        const std::optional<double> value = ParseReal(text);
        if (!value) return std::nullopt;
        return Constant::Real(negative ? -*value : *value);
    }

    const std::optional<uint32_t> value = hexadecimal ? ParseDigits(text.substr(2), 16) : ParseDigits(text, 10);
    if (!value) return std::nullopt;
    // Negating while unsigned avoids signed overflow: "-2147483648" keeps its bits and becomes the
    // lowest `int32_t`.
    return Constant::Integer(static_cast<int32_t>(negative ? 0u - *value : *value));
}

std::string DecodeEscapes(std::string_view literal) {
    std::string bytes;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\') {
            bytes += literal[i];
        } else if (++i < literal.size()) {
            bytes += Unescaped(literal[i]);
        }
    }
    return bytes;
}

const Member* Structure::Find(std::string_view member) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        // The pointer leads into `members`, so adding a member may invalidate it.
        if (it->name == member) return &*it;
    }
    return nullptr;
}

}  // namespace tesmar::quill
