// The scanner takes the longest token at each position. A character that starts none is ignored, and so is a quote
// that is never closed.
#include "quill/front/lex/scanner.h"

#include <unordered_map>

#include "quill/front/lex/char_lexer.h"
#include "quill/front/parse/grammar.h"
#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

using Code = Parser::token;

// Turns the text on the source stack into tokens for the parser. `Next` passes the unread rest to
// `Scan`, which chooses a method by the first character; that method takes what it recognises off
// the source. An empty result means that nothing is left for the parser, as after blanks, a
// directive or a macro, and `Next` goes round again. `CaptureBlock` is a second way in, which
// copies raw text instead of making tokens.
constexpr int kIgnoredWord = -1;
/// The longest token, or directive text, that the language accepts.
constexpr size_t kLongestToken = 8191;
/// Reserved, but part of no rule: a syntax error wherever it stands.
constexpr int kReserved = Code::T_YYUNDEF;

// clang-format off
const std::unordered_map<std::string_view, int> kKeywords = {
    {"void", Code::T_VOID}, {"char", Code::T_CHAR}, {"short", Code::T_SHORT}, {"int", Code::T_INT},
    {"long", Code::T_LONG}, {"fixed", Code::T_FIXED}, {"float", Code::T_FLOAT}, {"double", Code::T_DOUBLE},
    {"struct", Code::T_STRUCT}, {"interface", Code::T_INTERFACE}, {"typedef", Code::T_TYPEDEF},
    {"static", Code::T_STATIC}, {"extern", Code::T_EXTERN}, {"_sizeof", Code::T_SIZEOF},
    {"_cdecl", Code::T_CDECL}, {"__cdecl", Code::T_CDECL}, {"_stdcall", Code::T_STDCALL},
    {"__stdcall", Code::T_STDCALL},
    {"if", Code::T_IF}, {"else", Code::T_ELSE}, {"switch", Code::T_SWITCH}, {"case", Code::T_CASE},
    {"default", Code::T_DEFAULT}, {"while", Code::T_WHILE}, {"do", Code::T_DO}, {"for", Code::T_FOR},
    {"break", Code::T_BREAK}, {"continue", Code::T_CONTINUE}, {"goto", Code::T_GOTO}, {"return", Code::T_RETURN},
    {"exit", Code::T_EXIT},
    {"enum", kReserved}, {"union", kReserved},
    {"signed", kIgnoredWord}, {"unsigned", kIgnoredWord}, {"const", kIgnoredWord}, {"volatile", kIgnoredWord},
    {"register", kIgnoredWord}, {"auto", kIgnoredWord}, {"inline", kIgnoredWord}, {"huge", kIgnoredWord},
    {"near", kIgnoredWord}, {"__near", kIgnoredWord}, {"far", kIgnoredWord}, {"__far", kIgnoredWord},
};

/// Longest first.
constexpr Token kOperators[] = {
    {Code::T_ELLIPSIS, "..."}, {Code::T_LEFT_ASSIGN, "<<="}, {Code::T_RIGHT_ASSIGN, ">>="}, {kReserved, "==="},
    {Code::T_INC_OP, "++"}, {Code::T_DEC_OP, "--"}, {Code::T_LEFT_OP, "<<"}, {Code::T_RIGHT_OP, ">>"},
    {Code::T_LE_OP, "<="}, {Code::T_GE_OP, ">="}, {Code::T_EQ_OP, "=="}, {Code::T_NE_OP, "!="},
    {Code::T_AND_OP, "&&"}, {Code::T_OR_OP, "||"}, {Code::T_PTR_OP, "->"},
    {Code::T_ADD_ASSIGN, "+="}, {Code::T_SUB_ASSIGN, "-="}, {Code::T_MUL_ASSIGN, "*="}, {Code::T_DIV_ASSIGN, "/="},
    {Code::T_MOD_ASSIGN, "%="}, {Code::T_AND_ASSIGN, "&="}, {Code::T_XOR_ASSIGN, "^="}, {Code::T_OR_ASSIGN, "|="},
};
// clang-format on

constexpr std::string_view kSingleCharacters = ".;,:=()[]{}&|^!~+-*/%<>?";

struct DirectiveSyntax {
    std::string_view word;
    Directive directive;
    std::string_view separators;  ///< what ends the argument; empty if the directive takes none
};

// Compared by prefix. No word here begins another, so their order is free; a shorter word such as
// "#if" would have to stand behind "#ifdef" and "#ifndef".
constexpr DirectiveSyntax kDirectives[] = {
    {"#include", Directive::Include, " \t\n"},
    {"#define", Directive::Define, "\n"},
    {"#undef", Directive::Undef, "\n"},
    {"#ifdef", Directive::IfDef, "\n"},
    {"#ifndef", Directive::IfNDef, "\n"},
    {"#pragma", Directive::Pragma, "\n"},
    {"#else", Directive::Else, ""},
    {"#endif", Directive::EndIf, ""},
};

bool IsHexDigit(char c) { return Char_IsDigit(c) || (Char_ToLower(c) >= 'a' && Char_ToLower(c) <= 'f'); }
bool IsIntegerSuffix(char c) { return Char_ToLower(c) == 'u' || Char_ToLower(c) == 'l'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\n' || c == '\r'; }

/// The character at an index, or 0 behind the end.
char At(std::string_view text, size_t index) { return index < text.size() ? text[index] : '\0'; }

/// The first index from `start` on whose character is not accepted.
size_t Skip(std::string_view text, size_t start, bool (*accepts)(char)) {
    while (accepts(At(text, start))) ++start;
    // Behind the end `At` gives 0, so the loop stops there only if `accepts` refuses 0.
    return start;
}

/// The end of the exponent at `start`, or `start` if there is none.
size_t SkipExponent(std::string_view text, size_t start) {
    if (Char_ToLower(At(text, start)) != 'e') return start;
    const char sign = At(text, start + 1);
    const size_t digits = start + (sign == '+' || sign == '-' ? 2 : 1);
    // In "1e+5" the start is 1, the digits begin at 3 and the result is 4. In "1e+" no digit
    // follows, so the result is 1 and the "e" is left for the next token.
    return Char_IsDigit(At(text, digits)) ? Skip(text, digits, Char_IsDigit) : start;
}

/// "int8", "int32" and so on are all just `int`.
bool IsSizedInt(std::string_view word) { return word.starts_with("int") && Skip(word, 3, Char_IsDigit) == word.size(); }

}  // namespace

Token Scanner::Next() {
    // The rest is fetched anew each round, because a directive or a macro may have put another
    // text on top.
    for (std::string_view rest; !(rest = source_.Rest()).empty();) {
        const std::optional<Token> token = Scan(rest);
        // Skipped text is still scanned, so that the directive that ends the skipping is found,
        // while one inside a comment or a closed string is not taken for it.
        if (!token || preprocessor_.skipping()) continue;
        CheckLength(token->text);
        return *token;
    }
    return {};
}

std::string Scanner::CaptureBlock() {
    std::string text;
    CSourceLexer lexer(source_);
    for (Lexeme lexeme; (lexeme = lexer.NextToken()) != Lexeme::End;) {
        // Only a bare brace matches: one inside quotes or a comment is part of a longer token. It
        // is given back so that the parser receives it as the next token.
        if (lexer.Is('}')) {
            source_.UngetChar();
            break;
        }
        text += lexeme == Lexeme::Comment ? " " : lexer.TokenText();
    }
    return text;
}

std::optional<Token> Scanner::Scan(std::string_view rest) {
    const char first = rest[0];
    if (StartsWord(first)) return ScanWord(rest);
    // Tested before punctuation, so ".5" is a number, while "..." goes on to the operators.
    if (Char_IsDigit(first) || (first == '.' && Char_IsDigit(At(rest, 1)))) return ScanNumber(rest);
    if (first == '"' || first == '\'') return ScanQuoted(rest);

    if (IsSpace(first)) {
        source_.Take(Skip(rest, 0, IsSpace));
    } else if (first == '#') {
        ScanDirective(rest);
    } else if (rest.starts_with("//")) {
        source_.Take(rest.find('\n'));
    } else if (rest.starts_with("/*")) {
        // A comment that is still open at the end of an include goes on in the including text.
        CSourceLexer(source_).NextToken();
    } else {
        return ScanPunctuation(rest);
    }
    return std::nullopt;
}

std::optional<Token> Scanner::ScanWord(std::string_view rest) {
    const std::string_view word = source_.Take(Skip(rest, 0, ContinuesWord));
    // The word is already taken, but must not be expanded: a macro in skipped text would push its
    // expansion onto the source.
    if (preprocessor_.skipping()) return std::nullopt;

    if (const auto keyword = kKeywords.find(word); keyword != kKeywords.end()) {
        if (keyword->second == kIgnoredWord) return std::nullopt;
        return Token{keyword->second, word};
    }
    // "int16" matches, "int16x" does not. Keywords and these words come before macros, so a macro
    // of such a name is never expanded here.
    if (IsSizedInt(word)) return Token{Code::T_INT, word};
    if (preprocessor_.ExpandMacro(word)) return std::nullopt;
    // The answer depends on the typedefs known at this moment, so a name has to be entered before
    // its next use is scanned.
    return Token{types_.IsTypedefName(word) ? Code::T_TYPE_NAME : Code::T_IDENTIFIER, word};
}

Token Scanner::ScanNumber(std::string_view rest) {
    // Without a digit behind the "x" this is the number 0, followed by a word.
    const bool hexadecimal = rest[0] == '0' && Char_ToLower(At(rest, 1)) == 'x' && IsHexDigit(At(rest, 2));
    const size_t digits = hexadecimal ? Skip(rest, 2, IsHexDigit) : Skip(rest, 0, Char_IsDigit);

    if (!hexadecimal) {
        const size_t mantissa = At(rest, digits) == '.' ? Skip(rest, digits + 1, Char_IsDigit) : digits;
        const size_t end = SkipExponent(rest, mantissa);
        // Anything beyond the leading digits makes it a float. For "1.5e3", `digits` is 1,
        // `mantissa` 3 and `end` 5; for "12" both ends are 2, and it stays an integer.
        if (end > digits) return {Code::T_FLOAT_CONSTANT, source_.Take(end)};
    }
    // All integers have one type, so the suffix is dropped here.
    return {Code::T_CONSTANT, source_.Take(Skip(rest, digits, IsIntegerSuffix)).substr(0, digits)};
}

std::optional<Token> Scanner::ScanQuoted(std::string_view rest) {
    const char quote = rest[0];
    const bool string = quote == '"';
    ScanBuffer& buffer = source_.current();
    size_t& unclosed_end = string ? buffer.unclosed_strings_end : buffer.unclosed_characters_end;

    // An earlier search for this kind of quote may have run up to `unclosed_end` in vain. Quotes
    // before that point are not searched for again, which spares a text with many lone quotes a
    // long search for each.
    if (buffer.offset >= unclosed_end) {
        size_t end = 1;
        while (end < rest.size() && rest[end] != quote) {
            // A backslash right before a line end stops the search, and the quote counts as
            // unclosed. A line end without one may stand inside the quotes.
            if (rest[end] == '\\' && At(rest, end + 1) == '\n') break;
            // A backslash covers the next character too. If it is the last one, `end` lands behind
            // the text, where `At` gives 0.
            end += rest[end] == '\\' ? 2 : 1;
        }
        if (At(rest, end) != quote) {
            // Remembered in the buffer, separately for strings and characters, for the test above.
            unclosed_end = buffer.offset + end;
        } else if (string || end > 1) {
            // An empty string is a token, but an empty character constant is not: its first quote
            // is dropped below.
            return Token{string ? Code::T_STRING_LITERAL : Code::T_CHAR_CONSTANT, source_.Take(end + 1)};
        }
    }
    // Only the quote goes; what follows it is scanned as ordinary text.
    source_.Take(1);
    return std::nullopt;
}

std::optional<Token> Scanner::ScanPunctuation(std::string_view rest) {
    for (const Token& token : kOperators) {
        // The first match wins, so ">>=" has to be tried before ">>" and ">=".
        if (token.text[0] == rest[0] && rest.starts_with(token.text)) {
            return Token{token.code, source_.Take(token.text.size())};
        }
    }
    const std::string_view character = source_.Take(1);
    if (kSingleCharacters.find(character[0]) == std::string_view::npos) return std::nullopt;
    // A single character is its own token code.
    return Token{character[0], character};
}

void Scanner::ScanDirective(std::string_view rest) {
    for (const DirectiveSyntax& syntax : kDirectives) {
        if (!rest.starts_with(syntax.word)) continue;
        source_.Take(syntax.word.size());
        // "#else" and "#endif" take no argument, so what follows them on the line is scanned as
        // usual.
        const std::string_view argument = syntax.separators.empty() ? "" : TakeArgument(syntax.separators);
        if (!preprocessor_.skipping()) CheckLength(argument);
        // Called while skipping too, since the preprocessor must see each "#else" and "#endif" to
        // know where the skipping ends.
        preprocessor_.PreCompile(argument, syntax.directive);
        return;
    }
    source_.Take(1);
}

/// The next run of characters that holds no separator. A directive at the very end of its line takes the next line.
std::string_view Scanner::TakeArgument(std::string_view separators) {
    for (std::string_view rest; !(rest = source_.Rest()).empty(); source_.Take(1)) {
        // A length of 0 means a separator comes first, and the loop drops it. For an include with
        // two blanks before "<a.h>", two rounds drop the blanks and the third takes the name up to
        // the next separator. Without a separator `length` is `npos`, which passes the test as
        // well.
        const size_t length = rest.find_first_of(separators);
        if (length > 0) return source_.Take(length);
    }
    return {};
}

void Scanner::CheckLength(std::string_view text) {
    // 8191 characters pass and 8192 are reported. The text is used all the same, unless the host
    // aborts.
    if (text.size() > kLongestToken) diagnostics_.Error("token too large, exceeds YYLMAX");
}

}  // namespace tesmar::quill
