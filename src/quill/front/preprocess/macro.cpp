// Arguments are put in as plain text and the result is scanned again; that is also how "##" joins two tokens.
#include "quill/front/preprocess/macro.h"

#include <algorithm>

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

Lexeme NextAfterBlanks(CBaseLexer& lexer) {
    const Lexeme lexeme = lexer.NextToken();
    return lexeme == Lexeme::Blanks ? lexer.NextToken() : lexeme;
}

/// parameters: name {"," name} ")"
std::optional<std::vector<std::string>> ParseParameters(CBaseLexer& lexer) {
    std::vector<std::string> parameters;
    do {
        if (NextAfterBlanks(lexer) != Lexeme::Identifier) return std::nullopt;
        parameters.push_back(lexer.TokenText());
        NextAfterBlanks(lexer);
    } while (lexer.Is(','));
    if (!lexer.Is(')')) return std::nullopt;
    return parameters;
}

void ParseBody(CStringLexer& lexer, const std::vector<std::string>& parameters, Macro& macro) {
    while (lexer.NextToken() != Lexeme::End) {
        const auto parameter = std::find(parameters.begin(), parameters.end(), lexer.TokenText());
        if (parameter != parameters.end()) {
            macro.slots.push_back({macro.body.size(), static_cast<size_t>(parameter - parameters.begin())});
        } else if (lexer.Is('#') && lexer.Rest().starts_with('#')) {
            lexer.NextToken();
        } else {
            macro.body += lexer.TokenText();
        }
    }
}

}  // namespace

std::string Macro_StripComments(std::string_view text) {
    std::string stripped;
    CStringLexer lexer(text);
    for (Lexeme lexeme; (lexeme = lexer.NextToken()) != Lexeme::End;) {
        stripped += lexeme == Lexeme::Comment ? " " : lexer.TokenText();
    }
    return stripped;
}

std::optional<Macro> Macro_ParseDefine(std::string_view text) {
    CStringLexer lexer(text);
    if (NextAfterBlanks(lexer) != Lexeme::Identifier) return std::nullopt;
    Macro macro;
    macro.name = lexer.TokenText();

    std::optional<std::vector<std::string>> parameters;
    Lexeme separator = lexer.NextToken();
    if (lexer.Is('(')) {
        parameters = ParseParameters(lexer);
        if (!parameters) return std::nullopt;
        separator = lexer.NextToken();
    }
    if (separator != Lexeme::Blanks && separator != Lexeme::End) return std::nullopt;

    // Without a body, a macro takes no arguments even if it lists parameters.
    macro.takes_arguments = parameters && !lexer.Rest().empty();
    if (macro.takes_arguments) {
        ParseBody(lexer, *parameters, macro);
    } else {
        macro.body = lexer.Rest();
    }
    return macro;
}

std::optional<std::vector<std::string>> Macro_ReadArguments(CBaseLexer& source) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (Lexeme lexeme; (lexeme = source.NextToken()) != Lexeme::End;) {
        if (depth == 0 && source.Is(')')) return arguments;
        if (depth == 0 && source.Is(',')) {
            arguments.emplace_back();
        } else if (lexeme == Lexeme::Comment || source.Is('\n') || source.Is('\r')) {
            arguments.back() += ' ';
        } else {
            depth += source.Is('(') - source.Is(')');
            arguments.back() += source.TokenText();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Macro_ExpandCall(const Macro& macro, const std::vector<std::string>& arguments,
                                            size_t max_size) {
    std::string text;
    size_t copied = 0;
    for (const Macro::Slot& slot : macro.slots) {
        text.append(macro.body, copied, slot.offset - copied);
        copied = slot.offset;
        if (slot.parameter < arguments.size()) text += Trim(arguments[slot.parameter]);
        if (text.size() > max_size) return std::nullopt;
    }
    return text.append(macro.body, copied);
}

}  // namespace tesmar::quill
