// Reads tokens whose form the scanner has checked.
#include "quill/front/semantics/literals.h"

#include <charconv>
#include <limits>

namespace tesmar::quill {

// Turns number and character tokens into values without checking their form again, so a malformed
// token must not get this far.
Constant NumberValue(std::string_view token) { return ParseNumberText(token).value(); }

uint32_t DimensionValue(std::string_view token) {
    const bool hexadecimal = token.starts_with("0x") || token.starts_with("0X");
    if (hexadecimal) token.remove_prefix(2);
    // On overflow `from_chars` leaves its output alone, so this start value is the result:
    // 4294967296 gives 4294967295.
    uint32_t length = std::numeric_limits<uint32_t>::max();
    std::from_chars(token.data(), token.data() + token.size(), length, hexadecimal ? 16 : 10);
    return length;
}

Constant CharacterValue(std::string_view token) {
    constexpr std::string_view kEscapeLetters = "abfnrtv'\"\\?";
    char character = token[1];
    if (character == '\\') {
        const bool known = kEscapeLetters.find(token[2]) != std::string_view::npos;
        character = known ? DecodeEscapes(token.substr(1, 2))[0] : '\0';
    }
    // The cast fixes the sign whatever the platform's `char` is: byte 0xE9 gives -23.
    return Constant::Integer(static_cast<signed char>(character));
}

}  // namespace tesmar::quill
