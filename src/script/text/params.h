// The statement being read, as a keyword handler sees it: a keyword, then parameters pulled one by one.
//
// Punctuation between parameters is passed over, so `size = 10, 20;` and `size(10 20);` read alike. Unless a reader
// says otherwise it replaces a word by its DEFINE value and reports a missing parameter itself. The texts handed out
// live until the next statement is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/var.h"

namespace tesmar {

struct STRING;

enum class TokenKind : uint8_t {
    kWord,
    kString,       ///< "text"
    kFileName,     ///< <name>
    kIndex,        ///< [index]
    kPunctuation,  ///< never handed out as a parameter
    kLabel,        ///< name: in a function body
};

/// One parameter of a statement.
struct WdlParam {
    const char* text;
    TokenKind kind;
};

/// The first word of the statement.
const char* Wdl_Keyword();

/// Whether the statement's keyword is `name`, without regard to case.
bool Wdl_KeywordIs(std::string_view name);

/// The next parameter without taking it; nothing, and no error, at the end of the statement.
std::optional<WdlParam> Wdl_PeekParam();

/// Takes the next parameter; nothing, and no error, at the end of the statement.
std::optional<WdlParam> Wdl_NextParam();

/// Takes a parameter that must be there.
std::optional<WdlParam> Wdl_GetParam();

/// Takes a parameter that must be there, as written: no DEFINE replaces it.
std::optional<WdlParam> Wdl_GetRawParam();

/// Takes the next name of a flag list, passing over a "+" or "|" in front of it; loop while `Wdl_PeekParam` has one.
std::optional<WdlParam> Wdl_GetFlagParam();

/// Takes a number, rounded to single precision and truncated to a `var`; anything else reports "Number syntax".
std::optional<var> Wdl_GetParamNumber();

/// Like `Wdl_GetParamNumber`, but a digit must come first and the result is the integer part.
std::optional<int32_t> Wdl_GetParamInteger();

/// Takes a number with all its digits, for factors that a `var` would cut.
std::optional<double> Wdl_GetParamDouble();

/// Takes a number and truncates it to a `var` without rounding it to single precision first.
std::optional<var> Wdl_GetNumber();

/// Takes a number in square brackets when one comes next; otherwise takes nothing.
std::optional<int32_t> Wdl_GetOptionalIndex();

/// Drops the parameters that are left, so that they do not count as surplus.
void Wdl_SkipParams();

/// If the keyword is `name`, stores the next number in `destination` and returns true.
bool Wdl_KeywordNumber(std::string_view name, var& destination);

/// If the keyword is `prefix` and a number n, stores the next number in element n - 1 and returns true. An n outside
/// the destination reports "Range over/underrun" and stores nothing.
bool Wdl_KeywordIndexedNumber(std::string_view prefix, std::span<var> destination);

/// The STRING that a parameter stands for: a new unnamed one for a literal, null for NULL, else the named one (null
/// and an error when there is none).
STRING* Str_FromToken(const WdlParam& param);

}  // namespace tesmar
