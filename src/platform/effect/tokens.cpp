/*
 * Cuts the whole source into tokens at once, in the constructor, and then lets the caller move a
 * position through them. The list always ends in an End token, which Peek returns for anything
 * beyond it and Next refuses to pass. Token texts point into the source, which has to outlive
 * them.
 */
#include "platform/effect/tokens.h"

#include <algorithm>

#include "base/text.h"

namespace tesmar::fx {
namespace {

bool IsWordCharacter(char c) { return Char_IsLetter(c) || Char_IsDigit(c) || c == '_'; }

size_t WordLength(std::string_view text) {
    return std::find_if_not(text.begin(), text.end(), IsWordCharacter) - text.begin();
}

// Takes suffixes and exponents along and doesn't check the form. "1.5e-3f" is one token, while
// "0x1e-3" ends before the minus, since that e is a digit.
size_t NumberLength(std::string_view text) {
    const bool hexadecimal = Str_StartsWith(text, "0x");
    size_t length = 1;
    for (; length < text.size(); ++length) {
        const char c = text[length];
        const bool exponent_sign = (c == '-' || c == '+') && !hexadecimal && Char_ToLower(text[length - 1]) == 'e';
        if (!IsWordCharacter(c) && c != '.' && !exponent_sign) break;
    }
    return length;
}

/// An unclosed string is just a quote: it may stand in an assembly comment.
size_t StringLength(std::string_view text) {
    for (size_t i = 1; i < text.size() && text[i] != '\n'; ++i) {
        if (text[i] == '"') return i + 1;
        if (text[i] == '\\') ++i;
    }
    return 0;
}

Token Scan(std::string_view text, int line) {
    const char first = text[0];
    // Must come before the test for words, whose characters include digits.
    if (Char_IsDigit(first) || (first == '.' && text.size() > 1 && Char_IsDigit(text[1]))) {
        return {Token::Kind::Number, text.substr(0, NumberLength(text)), line};
    }
    if (IsWordCharacter(first)) return {Token::Kind::Word, text.substr(0, WordLength(text)), line};
    if (const size_t length = first == '"' ? StringLength(text) : 0)
        return {Token::Kind::String, text.substr(0, length), line};
    return {Token::Kind::Symbol, text.substr(0, 1), line};
}

}  // namespace

Tokens::Tokens(std::string_view source) {
    int line = 1;
    while (!source.empty()) {
        size_t length = 1;
        if (source[0] == '\n') {
            ++line;
        } else if (source[0] == '#') {  // a #pragma, which is for the shader compiler
            // The newline is left in place, so that it still gets counted.
            length = std::min(source.find('\n'), source.size());
        } else if (static_cast<unsigned char>(source[0]) > ' ') {
            length = tokens_.emplace_back(Scan(source, line)).text.size();
        }
        source.remove_prefix(length);
    }
    // Its empty text lies at the end of the source, where TextSince can stop; its line is that of
    // the last real token.
    tokens_.push_back({Token::Kind::End, source, tokens_.empty() ? 1 : tokens_.back().line});
}

const Token& Tokens::Peek(size_t ahead) const { return tokens_[std::min(position_ + ahead, tokens_.size() - 1)]; }

const Token& Tokens::Next() {
    if (AtEnd()) Fail("unexpected end of the effect");
    return tokens_[position_++];
}

bool Tokens::Is(std::string_view text) const { return Str_EqualNoCase(Peek().text, text); }

bool Tokens::Accept(std::string_view text) {
    if (!Is(text)) return false;
    ++position_;
    return true;
}

void Tokens::Expect(std::string_view text) {
    if (!Accept(text)) FailExpecting("'" + std::string(text) + "'");
}

std::string_view Tokens::ExpectWord() {
    if (Peek().kind != Token::Kind::Word) FailExpecting("a name");
    return Next().text;
}

void Tokens::SkipTo(std::string_view stops) {
    const auto next_is_among = [&](std::string_view symbols) {
        // The kind is tested first because the text of End has no character to look at.
        return Peek().kind == Token::Kind::Symbol && symbols.find(Peek().text[0]) != std::string_view::npos;
    };
    // Stops count only outside brackets and aren't consumed: for a comma, "f(1, 2), x" ends at the
    // second one. A closing bracket can itself be a stop, as stops are tested before the depth
    // drops.
    for (int depth = 0; depth > 0 || !next_is_among(stops); Next()) {
        if (next_is_among("({[")) ++depth;
        if (next_is_among(")}]") && --depth < 0) FailExpecting(std::string{'\'', stops.back(), '\''});
    }
}

// `position` must not lie after the current one. Blanks before the next token are included.
std::string_view Tokens::TextSince(size_t position) const {
    const char* start = tokens_[position].text.data();
    return {start, static_cast<size_t>(Peek().text.data() - start)};
}

// Reports the line of the next token, so call it before consuming the one at fault.
void Tokens::Fail(const std::string& message) const { throw Error{Peek().line, message}; }

void Tokens::FailExpecting(std::string_view what) const {
    const std::string found = AtEnd() ? "the end" : "'" + std::string(Peek().text) + "'";
    Fail("expected " + std::string(what) + " but found " + found);
}

}  // namespace tesmar::fx
