// Type texts: "LONG", "STRUCT@2", "ARRAY(POINTER(CHAR))".
#include "quill/listing/type.h"

#include <array>
#include <charconv>

namespace tesmar::quill {
namespace {

// Indexed by `Kind`, so the order must match the enumeration. The empty word belongs to
// `Kind::None`.
constexpr std::array<std::string_view, 11> kKindWords = {"",      "VOID",   "CHAR",    "SHORT",   "LONG", "FIXED",
                                                         "FLOAT", "DOUBLE", "STRUCT@", "POINTER", "ARRAY"};

std::string_view Word(Kind kind) { return kKindWords[static_cast<size_t>(kind)]; }

/// Removes `WORD(` and `)` from around the text, if they are there.
bool Unwrap(std::string_view& text, Kind kind) {
    const std::string_view word = Word(kind);
    // The text stays unchanged on failure. Both brackets have been found when the length is
    // computed, so it cannot wrap: "POINTER(CHAR)" has 13 characters, and 13 - 7 - 2 leaves the 4
    // of "CHAR".
    if (!text.starts_with(word) || !text.substr(word.size()).starts_with('(') || !text.ends_with(')')) return false;
    text = text.substr(word.size() + 1, text.size() - word.size() - 2);
    return true;
}

std::optional<Type> ParseBase(std::string_view text) {
    if (text.starts_with(Word(Kind::Struct))) {
        const char* end = text.data() + text.size();
        uint32_t number = 0;
        const auto read = std::from_chars(text.data() + Word(Kind::Struct).size(), end, number);
        // Refuses "STRUCT@" without a number and anything after the digits.
        if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
        return Type::Struct(number);
    }
    // Ends before `Struct`, so a bare "POINTER" or "ARRAY" is no base. An empty text matches the
    // first word and yields the empty type, not a failure.
    for (size_t kind = 0; kind < static_cast<size_t>(Kind::Struct); ++kind) {
        if (text == kKindWords[kind]) return Type(static_cast<Kind>(kind));
    }
    return std::nullopt;
}

}  // namespace

std::string Type::OuterWord() const {
    std::string word(Word(kind()));
    if (IsStruct()) word += std::to_string(structure_);
    return word;
}

std::string Type::Text() const {
    std::string text;
    size_t levels = 0;
    for (Type type = *this; type.IsArray() || type.IsPointer(); type = type.Element(), ++levels) {
        text += type.OuterWord() + '(';
    }
    return text + Base().OuterWord() + std::string(levels, ')');
}

std::optional<Type> Type::Parse(std::string_view text) {
    // The array is taken off once, before the pointers, so "POINTER(ARRAY(LONG))" reaches
    // `ParseBase` with "ARRAY(LONG)" and fails.
    const bool array = Unwrap(text, Kind::Array);
    uint16_t levels = 0;
    while (levels < UINT16_MAX && Unwrap(text, Kind::Pointer)) ++levels;

    std::optional<Type> type = ParseBase(text);
    if (type) {
        type->array_ = array;
        type->pointer_levels_ = levels;
    }
    return type;
}

}  // namespace tesmar::quill
