// The tokenizer: see tokenizer.h.
#include "script/text/tokenizer.h"

#include <optional>

namespace tesmar {
namespace {

// Cuts the source into statements, keeping for each its tokens and a copy of its text on one line.
// Read skips space and comments, looks for an end, and otherwise passes the next character to the
// reader for strings, punctuation or words; each of these moves position_ on, so the loop ends.
// position_ and line_ carry over from one Read to the next, while commas_are_tokens_ starts
// afresh. Lines are counted in Take alone, so whatever may contain a line break has to be passed
// through it.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\b' || c == '\f'; }

bool IsPunctuation(char c) { return std::string_view("()<=>[],/").find(c) != std::string_view::npos; }

std::optional<StatementEnd> EndFor(char c) {
    if (c == ';') return StatementEnd::kSemicolon;
    if (c == '{') return StatementEnd::kOpenBrace;
    if (c == '}') return StatementEnd::kCloseBrace;
    return std::nullopt;
}

bool EndsWord(char c) { return IsSpace(c) || IsPunctuation(c) || EndFor(c) || c == '"'; }

/// An escape that the language does not know stands for a zero byte, and so cuts the text.
char Unescape(char c) { return c == 'n' ? '\n' : c == '"' || c == '\\' ? c : '\0'; }

void Flag(Statement& statement, TokenError error) {
    if (statement.error == TokenError::kNone) statement.error = error;
}

void AddText(Statement& statement, std::string_view written) {
    // The text never grows past the limit, so the subtraction cannot wrap; what does not fit is
    // dropped. Each space character becomes one blank, which keeps the text on one line.
    for (char c : written.substr(0, kMaxStatementLength - statement.text.size()))
        statement.text += IsSpace(c) ? ' ' : c;
}

void AddToken(Statement& statement, std::string_view text, TokenKind kind, std::string_view written) {
    // Surplus tokens are dropped but reading goes on to the end of the statement, so the next Read
    // starts in the right place.
    if (statement.tokens.size() == kMaxStatementTokens) return Flag(statement, TokenError::kTooManyTokens);
    // The column is the length of the text before the token is added: in `size = 10` the tokens
    // start at 0, 5 and 7.
    statement.tokens.push_back({std::string(text), kind, static_cast<uint32_t>(statement.text.size())});
    AddText(statement, written);
}

}  // namespace

void Tokenizer::Read(Statement& statement, bool labels) {
    statement.tokens.clear();
    statement.text.clear();
    statement.error = TokenError::kNone;
    commas_are_tokens_ = false;
    for (;;) {
        SkipSpaceAndComments(statement);
        // Updated on each pass until there is a token, so leading space, comments and dropped
        // commas do not count as the start.
        if (statement.tokens.empty()) {
            statement.line = line_;
            statement.offset = static_cast<int32_t>(position_);
        }
        if (AtEnd()) {
            statement.end = StatementEnd::kEndOfText;
            return;
        }
        const char c = source_[position_];
        if (const auto end = EndFor(c)) {
            AddText(statement, source_.substr(position_++, 1));
            statement.end = *end;
            return;
        }
        // Tested after space is skipped, so a label may have a blank before its colon.
        if (c == ':' && labels && statement.tokens.size() == 1) {
            AddText(statement, source_.substr(position_++, 1));
            statement.tokens[0].kind = TokenKind::kLabel;
            statement.end = StatementEnd::kLabel;
            return;
        }
        if (c == '"') {
            ReadString(statement);
        } else if (IsPunctuation(c)) {
            ReadPunctuation(statement);
        } else {
            ReadWord(statement, labels);
        }
    }
}

char Tokenizer::Take() {
    const char c = source_[position_++];
    if (c == '\n') ++line_;
    return c;
}

void Tokenizer::SkipSpaceAndComments(Statement& statement) {
    const size_t start = position_;
    while (!AtEnd()) {
        const std::string_view rest = source_.substr(position_);
        if (IsSpace(rest[0])) {
            Take();
        } else if (rest.starts_with("//") || rest.starts_with("/*")) {
            position_ += 2;
            SkipTo(rest[1] == '/' ? "\n" : "*/");
        } else {
            break;
        }
    }
    // A whole run of space and comments leaves one blank, and none in front of the first token,
    // which therefore starts at column 0.
    if (position_ != start && !statement.text.empty()) AddText(statement, " ");
}

void Tokenizer::SkipTo(std::string_view closer) {
    const size_t found = source_.find(closer, position_);
    const size_t end = found == std::string_view::npos ? source_.size() : found + closer.size();
    while (position_ < end) Take();
}

void Tokenizer::ReadWord(Statement& statement, bool labels) {
    // Only the first word stops at a colon, so that Read can see it; in later words a colon is an
    // ordinary character.
    const bool may_be_label = labels && statement.tokens.empty();
    // Moving on without Take is right here, since a word never contains a line break.
    const size_t start = position_++;
    while (!AtEnd() && !EndsWord(source_[position_]) && !(may_be_label && source_[position_] == ':')) ++position_;
    const std::string_view word = source_.substr(start, position_ - start);
    AddToken(statement, word, TokenKind::kWord, word);
}

void Tokenizer::ReadString(Statement& statement) {
    const size_t start = position_++;
    std::string text;
    bool closed = false;
    while (!AtEnd() && !closed) {
        const char c = Take();
        if (c == '"') {
            closed = true;
        } else {
            // The character behind a backslash is taken at once, so an escaped quote does not
            // close the string.
            text += c == '\\' && !AtEnd() ? Unescape(Take()) : c;
        }
    }
    const std::string_view written = source_.substr(start, position_ - start);
    // Flagged before the length, as only the first error is kept: an unclosed string runs to the
    // end of the source and may well be too long too.
    if (!closed) Flag(statement, TokenError::kMissingQuote);
    if (statement.text.size() + written.size() > kMaxStatementLength) Flag(statement, TokenError::kStringTooLong);
    // c_str() ends the token at the first zero byte, so "ab\qcd" yields ab, while the statement's
    // text receives the literal as written.
    AddToken(statement, text.c_str(), TokenKind::kString, written);
}

void Tokenizer::ReadPunctuation(Statement& statement) {
    const std::string_view mark = source_.substr(position_++, 1);
    if (mark == "," && !commas_are_tokens_) return AddText(statement, mark);
    if (mark == "(" || mark == "=") commas_are_tokens_ = true;
    // A word gets its final kind only when the closing mark arrives: in `skill[3]` the 3 is added
    // as a word and becomes an index at "]".
    if (!statement.tokens.empty() && statement.tokens.back().kind == TokenKind::kWord) {
        if (mark == ">") statement.tokens.back().kind = TokenKind::kFileName;
        if (mark == "]") statement.tokens.back().kind = TokenKind::kIndex;
    }
    // A slash stays a word because FindParam passes over punctuation, and a handler would never
    // see it.
    AddToken(statement, mark, mark == "/" ? TokenKind::kWord : TokenKind::kPunctuation, mark);
}

}  // namespace tesmar
