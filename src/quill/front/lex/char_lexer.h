// A coarse tokeniser for text that is copied rather than parsed: directives, macro arguments and object blocks. It
// knows just enough to tell names, quoted text and comments from the characters around them.
#pragma once

#include <string>
#include <string_view>

#include "quill/front/lex/source_stack.h"

namespace tesmar::quill {

enum class Lexeme {
    Identifier,
    Quoted,  ///< a string or a character constant
    Comment,
    Blanks,
    Character,   ///< any other single character; digits too
    Unfinished,  ///< the text ended inside quotes or a block comment
    End,
};

class CBaseLexer {
public:
    /// Reads one token.
    Lexeme NextToken();
    /// The characters of the last token.
    const std::string& TokenText() const { return token_; }
    /// Whether the last token was this single character.
    bool Is(char c) const { return token_.size() == 1 && token_[0] == c; }

protected:
    ~CBaseLexer() = default;

    virtual int GetChar() = 0;
    /// Gives back the character that `GetChar` has just returned.
    virtual void UngetChar() = 0;

private:
    int AppendNext();
    template <class Predicate>
    bool AppendIf(Predicate accepts);
    Lexeme FinishQuoted(int quote);
    Lexeme FinishSlash();

    std::string token_;
};

/// Reads a text of its own.
class CStringLexer final : public CBaseLexer {
public:
    explicit CStringLexer(std::string_view text) : text_(text) {}

    /// What has not been read yet.
    std::string_view Rest() const { return text_.substr(position_); }

private:
    int GetChar() override {
        return position_ < text_.size() ? static_cast<unsigned char>(text_[position_++]) : kEndOfText;
    }
    void UngetChar() override { --position_; }

    std::string_view text_;
    size_t position_ = 0;
};

/// Reads the scanner's input, from behind the scanner's last token.
class CSourceLexer final : public CBaseLexer {
public:
    explicit CSourceLexer(SourceStack& source) : source_(source) {}

private:
    int GetChar() override { return source_.GetChar(); }
    void UngetChar() override { source_.UngetChar(); }

    SourceStack& source_;
};

}  // namespace tesmar::quill
