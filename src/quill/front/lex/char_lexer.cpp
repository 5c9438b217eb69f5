// The coarse tokeniser. It never needs to give back more than one character.
#include "quill/front/lex/char_lexer.h"

#include "quill/front/text.h"

namespace tesmar::quill {

// Builds each token in `token_`, one character at a time, from whatever `GetChar` supplies.
// `NextToken` chooses the kind by the first character, and the helpers extend the token until one
// does not fit. That one is removed from the token and given back to the input.
int CBaseLexer::AppendNext() {
    const int c = GetChar();
    if (c != kEndOfText) token_ += static_cast<char>(c);
    return c;
}

template <class Predicate>
bool CBaseLexer::AppendIf(Predicate accepts) {
    // At the end nothing was appended, so there is nothing to remove or give back.
    if (AppendNext() == kEndOfText) return false;
    if (accepts(token_.back())) return true;
    token_.pop_back();
    UngetChar();
    return false;
}

Lexeme CBaseLexer::NextToken() {
    token_.clear();
    if (AppendNext() == kEndOfText) return Lexeme::End;

    const char first = token_[0];
    if (StartsWord(first)) {
        while (AppendIf(ContinuesWord)) continue;
        return Lexeme::Identifier;
    }
    if (IsBlank(first)) {
        while (AppendIf(IsBlank)) continue;
        return Lexeme::Blanks;
    }
    if (first == '"' || first == '\'') return FinishQuoted(first);
    return first == '/' ? FinishSlash() : Lexeme::Character;
}

Lexeme CBaseLexer::FinishQuoted(int quote) {
    for (int c; (c = AppendNext()) != kEndOfText;) {
        if (c == quote) return Lexeme::Quoted;
        // Takes the escaped character unseen, so the inner quote in "a\"b" does not close the
        // text.
        if (c == '\\') AppendNext();
    }
    return Lexeme::Unfinished;
}

Lexeme CBaseLexer::FinishSlash() {
    if (!AppendIf([](char c) { return c == '/' || c == '*'; })) return Lexeme::Character;

    if (token_ == "//") {
        while (AppendNext() != kEndOfText && token_.back() != '\n') continue;
        return Lexeme::Comment;
    }
    for (int previous = 0, c; (c = AppendNext()) != kEndOfText; previous = c) {
        if (previous == '*' && c == '/') return Lexeme::Comment;
    }
    return Lexeme::Unfinished;
}

}  // namespace tesmar::quill
