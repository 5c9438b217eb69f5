// Turns characters into the parser's tokens. On the way it hands directives and macro names to the preprocessor, and
// drops comments, the qualifiers that Quill ignores, and everything in a section that is switched off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quill/front/diagnostics.h"
#include "quill/front/lex/source_stack.h"
#include "quill/front/preprocess/preprocessor.h"
#include "quill/front/symbols/type_table.h"

namespace tesmar::quill {

struct Token {
    int code = 0;  ///< a character, or one of `Parser::token`; 0 at the end of the input
    std::string_view text = {};
};

class Scanner {
public:
    Scanner(SourceStack& source, Preprocessor& preprocessor, const TypeTable& types, Diagnostics& diagnostics)
        : source_(source), preprocessor_(preprocessor), types_(types), diagnostics_(diagnostics) {}

    /// The next token. Nothing behind it is read, so the parser's actions decide how the rest is understood.
    Token Next();

    /// Consumes the characters before the next "}" as they stand, without expanding macros. A comment becomes a blank.
    std::string CaptureBlock();

private:
    /// Each of these consumes one piece of `rest`, the unread input; not every piece is a token.
    std::optional<Token> Scan(std::string_view rest);
    std::optional<Token> ScanWord(std::string_view rest);
    std::optional<Token> ScanQuoted(std::string_view rest);
    std::optional<Token> ScanPunctuation(std::string_view rest);
    Token ScanNumber(std::string_view rest);
    void ScanDirective(std::string_view rest);

    std::string_view TakeArgument(std::string_view separators);
    /// Refuses a token, or the text of a directive, that is longer than the language allows.
    void CheckLength(std::string_view text);

    SourceStack& source_;
    Preprocessor& preprocessor_;
    const TypeTable& types_;
    Diagnostics& diagnostics_;
};

}  // namespace tesmar::quill
