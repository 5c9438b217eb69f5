// Splits WDL source into statements: runs of tokens that end at `;`, `{`, `}` or, in a function, a label's colon.
//
// Only brackets, `=`, `<`, `>`, `/` and commas separate words, so `a+b` is one token. Expressions get their finer
// structure later, from the tokens joined again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/text/params.h"

namespace tesmar {

inline constexpr size_t kMaxStatementTokens = 1023;
inline constexpr size_t kMaxStatementLength = 10001;

struct Token {
    std::string text;  ///< of a literal: without the quotes and with its escapes converted
    TokenKind kind;
    uint32_t column;  ///< where it starts in the statement's text
};

enum class StatementEnd { kSemicolon, kOpenBrace, kCloseBrace, kLabel, kEndOfText };

/// The first thing that was wrong with a statement's spelling.
enum class TokenError { kNone, kTooManyTokens, kMissingQuote, kStringTooLong };

struct Statement {
    std::vector<Token> tokens;
    std::string text;  ///< as written, on one line and without comments
    StatementEnd end = StatementEnd::kEndOfText;
    TokenError error = TokenError::kNone;
    int32_t line = 1;    ///< of its first token
    int32_t offset = 0;  ///< of its first token in the source
};

class Tokenizer {
public:
    /// Reads `source`, which must outlive the tokenizer, up to its first zero byte.
    explicit Tokenizer(std::string_view source) : source_(source.substr(0, source.find('\0'))) {}

    /// Reads the next statement over the last one. With `labels`, a colon behind the first word ends it.
    void Read(Statement& statement, bool labels);

private:
    bool AtEnd() const { return position_ >= source_.size(); }
    char Take();
    void SkipSpaceAndComments(Statement& statement);
    void SkipTo(std::string_view closer);
    void ReadWord(Statement& statement, bool labels);
    void ReadString(Statement& statement);
    void ReadPunctuation(Statement& statement);

    std::string_view source_;
    size_t position_ = 0;
    int32_t line_ = 1;
    bool commas_are_tokens_ = false;  // behind `(` or `=`, where they separate arguments
};

}  // namespace tesmar
