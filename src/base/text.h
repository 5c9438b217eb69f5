// Small text helpers. Texts are bytes; case means the case of ASCII letters, whatever the locale.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/var.h"

/// Has the compiler check the arguments of a printf-like function; positions count from 1.
#ifdef __clang__
#define TESMAR_PRINTF(position, first_argument) __attribute__((format(printf, position, first_argument)))
#else
#define TESMAR_PRINTF(position, first_argument) __attribute__((format(gnu_printf, position, first_argument)))
#endif

namespace tesmar {

constexpr bool Char_IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool Char_IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char Char_ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char Char_ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// A C text that may be null, as a view.
constexpr std::string_view Str_View(const char* text) { return text ? text : ""; }

/// The text in a fixed field, which need not hold a terminator.
template <size_t N>
constexpr std::string_view Str_Field(const char (&field)[N]) {
    const std::string_view whole(field, N);
    return whole.substr(0, whole.find('\0'));
}

/// Copies what fits into `size` bytes and always terminates. The two may overlap.
void Str_Copy(char* dest, std::string_view source, size_t size);

/// Str_Copy into an array.
template <size_t N>
void Str_Copy(char (&dest)[N], std::string_view source) {
    Str_Copy(dest, source, N);
}

/// Appends what fits, so that `dest` and its terminator stay within `size` bytes.
void Str_Append(char* dest, std::string_view source, size_t size);

/// Writes up to three digits of `value` at the end of the text, or over its end where that leaves no room.
void Str_PutNumber(char* text, int value, size_t size);

/// printf into a string of any length.
std::string Str_Format(const char* format, ...) TESMAR_PRINTF(1, 2);

/// vprintf into a string of any length.
std::string Str_FormatV(const char* format, va_list arguments);

/// Formats a number with a format from a script. One with anything but a single floating conversion, of at most two
/// digits of width and precision, is returned as it is, and one without any has only its "%%" converted.
std::string Str_FormatNumber(std::string_view format, double number);

/// A number as scripts write it: whole, or with three decimals if it has a fraction.
std::string Var_ToText(var value);

/// A copy in lower case.
std::string Str_Lower(std::string_view text);

/// A copy in upper case.
std::string Str_Upper(std::string_view text);

/// Whether two texts are equal without regard to case.
bool Str_EqualNoCase(std::string_view a, std::string_view b);

/// Whether the text begins with `prefix`, without regard to case.
bool Str_StartsWith(std::string_view text, std::string_view prefix);

/// Whether the text ends with `suffix`, without regard to case.
bool Str_EndsWith(std::string_view text, std::string_view suffix);

/// The position of the first `part` without regard to case, or npos.
size_t Str_FindNoCase(std::string_view text, std::string_view part);

/// The last `count` characters, or the whole of a shorter text.
constexpr std::string_view Str_Tail(std::string_view text, size_t count) {
    return text.size() > count ? text.substr(text.size() - count) : text;
}

/// Whether the first character is a minus sign or a digit.
constexpr bool Str_StartsNumber(std::string_view text) {
    return !text.empty() && (text[0] == '-' || Char_IsDigit(text[0]));
}

/// What follows the leading minus signs and digits.
std::string_view Str_SkipNumber(std::string_view text);

/// Whether a number starts after blanks, tabs and a sign. ".5" is one unless `integer_only`.
bool Str_IsNumber(std::string_view text, bool integer_only = false);

/// The text without an opening double quote and, if it had one, without the closing one.
std::string_view Str_StripQuotes(std::string_view text);

/// The text without its last character, if that is `c`.
constexpr std::string_view Str_CutLastChar(std::string_view text, char c) {
    return text.ends_with(c) ? text.substr(0, text.size() - 1) : text;
}

/// The text with a blank for every character below '@' (digits too) and every one outside ASCII.
std::string Str_ControlToBlank(std::string_view text);

/// The text with the single character `c` for every `part`.
std::string Str_ReplaceWithChar(std::string_view text, std::string_view part, char c);

/// The text with \n, \r, \t, \", \' and a doubled backslash converted. A backslash before a control character makes
/// one blank of the two; before anything else it stays.
std::string Str_Unescape(std::string_view text);

/// Copies `rows` rows of `row_size` bytes, `source_stride` apart in the source, without gaps into `dest`.
void Mem_CopyRows(void* dest, const void* source, size_t row_size, size_t rows, ptrdiff_t source_stride);

/// Hash and equality for containers whose keys are names; both accept a view, so a lookup copies nothing.
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return Str_EqualNoCase(a, b); }
};

/// A hash table from names, compared without regard to case.
template <class T>
using NoCaseMap = std::unordered_map<std::string, T, NoCaseHash, NoCaseEqual>;

}  // namespace tesmar
