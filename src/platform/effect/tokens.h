// Preprocessed effect text as a stream of tokens. Whatever is not as expected throws an Error, which Parse catches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/effect/description.h"

namespace tesmar::fx {

struct Token {
    enum class Kind { Word, Number, String, Symbol, End };
    Kind kind;
    std::string_view text;  ///< points into the source; a symbol is one character
    int line;
};

class Tokens {
public:
    explicit Tokens(std::string_view source);

    const Token& Peek(size_t ahead = 0) const;
    const Token& Next();
    bool AtEnd() const { return Peek().kind == Token::Kind::End; }

    /// Whether the next token is `text`. Case is ignored, as it is in the keywords of the effect frame.
    bool Is(std::string_view text) const;
    bool Accept(std::string_view text);
    void Expect(std::string_view text);
    std::string_view ExpectWord();

    /// Passes over tokens, and over brackets whole, until the next is one of the characters in `stops`.
    void SkipTo(std::string_view stops);

    size_t Position() const { return position_; }
    void Rewind(size_t position) { position_ = position; }

    /// The source from the token at `position` up to the next one.
    std::string_view TextSince(size_t position) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    [[noreturn]] void FailExpecting(std::string_view what) const;

    std::vector<Token> tokens_;
    size_t position_ = 0;
};

}  // namespace tesmar::fx
