// Copying, comparing, searching and rewriting texts.
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tesmar {
namespace {

constexpr size_t npos = std::string_view::npos;

bool SameLetter(char a, char b) { return Char_ToLower(a) == Char_ToLower(b); }

std::string Mapped(std::string_view text, char (*map)(char)) {
    std::string result(text);
    for (char& c : result) c = map(c);
    return result;
}

/// What a backslash and `c` stand for, or 0 if the pair is no escape.
char Escaped(char c) {
    switch (c) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case '"':
        case '\'':
        case '\\': return c;
        default: return static_cast<uint8_t>(c) < ' ' ? ' ' : '\0';
    }
}

}  // namespace

void Str_Copy(char* dest, std::string_view source, size_t size) {
    if (size == 0) return;
    const size_t length = std::min(source.size(), size - 1);
    if (length != 0) std::memmove(dest, source.data(), length);
    dest[length] = '\0';
}

void Str_Append(char* dest, std::string_view source, size_t size) {
    const size_t length = strnlen(dest, size);
    Str_Copy(dest + length, source, size - length);
}

void Str_PutNumber(char* text, int value, size_t size) {
    constexpr size_t kDigits = 3;
    constexpr size_t kRoom = 5;
    if (size < kRoom) return;
    Str_Copy(text + strnlen(text, size - kRoom), std::to_string(value), kDigits + 1);
}

std::string Str_Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = Str_FormatV(format, arguments);
    va_end(arguments);
    return text;
}

std::string Str_FormatV(const char* format, va_list arguments) {
    va_list first_pass;
    va_copy(first_pass, arguments);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, format, first_pass);
    va_end(first_pass);
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof small) return {small, static_cast<size_t>(length)};

    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string Str_FormatNumber(std::string_view format, double number) {
    constexpr std::string_view kDigits = "0123456789";
    size_t at = 0;
    auto skip = [&](std::string_view set, size_t limit) {
        const size_t start = at;
        while (at < format.size() && at - start < limit && set.find(format[at]) != set.npos) ++at;
        return at > start;
    };
    for (int conversions = 0; (at = format.find('%', at)) != format.npos;) {
        ++at;
        if (skip("%", 1)) continue;
        skip("-+ #0", format.size());
        skip(kDigits, 2);
        if (skip(".", 1)) skip(kDigits, 2);
        skip("l", 1);
        if (!skip("eEfgG", 1) || ++conversions > 1) return std::string(format);
    }
    return Str_Format(std::string(format).c_str(), number);
}

std::string Var_ToText(var value) {
    if (value % kVarOne == 0) return std::to_string(Var_ToInt(value));
    const auto magnitude = static_cast<uint32_t>(Int_Abs(value));
    const uint32_t thousandths = (magnitude % kVarOne * 1000 + kVarOne / 2) / kVarOne;
    return Str_Format("%s%u.%03u", value < 0 ? "-" : "", magnitude / kVarOne, thousandths);
}

std::string Str_Lower(std::string_view text) { return Mapped(text, Char_ToLower); }

std::string Str_Upper(std::string_view text) { return Mapped(text, Char_ToUpper); }

bool Str_EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

bool Str_StartsWith(std::string_view text, std::string_view prefix) {
    return Str_EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool Str_EndsWith(std::string_view text, std::string_view suffix) {
    return Str_EqualNoCase(Str_Tail(text, suffix.size()), suffix);
}

size_t Str_FindNoCase(std::string_view text, std::string_view part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetter);
    return found == text.end() && !part.empty() ? npos : static_cast<size_t>(found - text.begin());
}

std::string_view Str_SkipNumber(std::string_view text) {
    while (Str_StartsNumber(text)) text.remove_prefix(1);
    return text;
}

bool Str_IsNumber(std::string_view text, bool integer_only) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    if (!integer_only && text.starts_with('.')) text.remove_prefix(1);
    return !text.empty() && Char_IsDigit(text[0]);
}

std::string_view Str_StripQuotes(std::string_view text) {
    return text.starts_with('"') ? Str_CutLastChar(text.substr(1), '"') : text;
}

std::string Str_ControlToBlank(std::string_view text) {
    return Mapped(text, [](char c) { return static_cast<int8_t>(c) < '@' ? ' ' : c; });
}

std::string Str_ReplaceWithChar(std::string_view text, std::string_view part, char c) {
    std::string result;
    for (size_t at; !part.empty() && (at = text.find(part)) != npos; text.remove_prefix(at + part.size())) {
        result.append(text.substr(0, at)).push_back(c);
    }
    return result.append(text);
}

std::string Str_Unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char escaped = text[i] == '\\' && i + 1 < text.size() ? Escaped(text[i + 1]) : '\0';
        result += escaped ? escaped : text[i];
        if (escaped) ++i;
    }
    return result;
}

void Mem_CopyRows(void* dest, const void* source, size_t row_size, size_t rows, ptrdiff_t source_stride) {
    for (size_t row = 0; row < rows; ++row) {
        std::memcpy(static_cast<char*>(dest) + row * row_size,
                    static_cast<const char*>(source) + static_cast<ptrdiff_t>(row) * source_stride, row_size);
    }
}

size_t NoCaseHash::operator()(std::string_view text) const {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(Char_ToLower(c))) * 16777619u;
    return hash;
}

}  // namespace tesmar
