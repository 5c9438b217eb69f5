// Directives, the special `PRAGMA_` defines, includes and macro expansion.
#include "quill/front/preprocess/preprocessor.h"

#include <algorithm>

#include "base/path.h"
#include "quill/front/lex/char_lexer.h"
#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

constexpr size_t kMaxExpansionDepth = 100;
/// A folder may hold a link to itself, and a file that includes itself through it has a new path each time, so
/// including it only once does not stop it.
constexpr size_t kMaxIncludedFiles = 4096;

std::string_view LeadingWord(std::string_view text) {
    return text.substr(0, std::find_if_not(text.begin(), text.end(), ContinuesWord) - text.begin());
}

}  // namespace

void Preprocessor::OpenFile(std::string_view path, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    expansion_budget_ += text.size() * kExpansionBudgetPerCharacter;
    source_.PushText(source_.KeepText(std::string(text) + '\n'), {files_.AddFile(path, text), 1});
}

void Preprocessor::SetDefine(const std::string& name, const std::string& value) {
    if (value.empty()) return;
    if (std::optional<Macro> macro = Macro_ParseDefine(Macro_StripComments(name + " " + value))) Store(*macro);
}

void Preprocessor::PreCompile(std::string_view text, Directive directive) {
    const std::string stripped = Macro_StripComments(text);
    const std::string_view argument = Trim(stripped);
    switch (directive) {
        case Directive::IfDef: OpenSection(macros_.contains(argument)); break;
        case Directive::IfNDef: OpenSection(!macros_.contains(argument)); break;
        case Directive::Else:
            if (!sections_.empty()) OpenSection(!CloseSection());
            break;
        case Directive::EndIf:
            if (!sections_.empty()) CloseSection();
            break;
        case Directive::Define:
            if (!skipping()) Define(argument);
            break;
        case Directive::Undef:
            if (!skipping()) macros_.erase(argument);
            break;
        case Directive::Include:
            if (!skipping()) Include(argument);
            break;
        case Directive::Pragma:
            if (!skipping()) Pragma(argument);
            break;
    }
}

void Preprocessor::OpenSection(bool on) {
    sections_.push_back(on);
    if (!on) ++sections_off_;
}

/// Returns whether the closed section was on.
bool Preprocessor::CloseSection() {
    const bool on = sections_.back();
    sections_.pop_back();
    if (!on) --sections_off_;
    return on;
}

void Preprocessor::Define(std::string_view text) {
    std::optional<Macro> macro = Macro_ParseDefine(text);
    if (!macro) {
        diagnostics_.Error("define error");
    } else if (macro->name == "PRAGMA_ZERO") {
        options_.zero_locals = true;
    } else if (macro->name == "PRAGMA_POINTER") {
        options_.strict_pointers = true;
    } else if (macro->name == "PRAGMA_API") {
        host_.ApiDef_AddLine(macro->body);
    } else if (macro->name == "PRAGMA_PATH") {
        host_.Pragma(macro->name, macro->body);
        search_.AddFolder(macro->body);
    } else if (!macro->name.starts_with("PRAGMA_") || !host_.Pragma(macro->name, macro->body)) {
        Store(std::move(*macro));
    }
}

/// The first word names the pragma even where the rest could not follow a macro's name, as in "ZERO;". Such a pragma
/// has no value.
void Preprocessor::Pragma(std::string_view text) {
    std::optional<Macro> pragma = Macro_ParseDefine(text);
    if (!pragma && !text.empty() && StartsWord(text[0])) pragma = Macro{.name = std::string(LeadingWord(text))};
    if (!pragma) return;
    if (pragma->name == "ZERO") {
        options_.zero_locals = true;
    } else if (pragma->name == "API") {
        host_.ApiDef_AddLine(pragma->body);
    } else {
        host_.Pragma(pragma->name, pragma->body);
    }
}

void Preprocessor::Include(std::string_view argument) {
    const IncludeCandidates candidates = search_.Candidates(argument, files_.FileAt(source_.position().file).path);
    for (const std::string& path : candidates.paths) {
        // Files are found without regard to case or to how the path is written, so that is how they are told apart.
        std::string file = Path_Key(host_.FullPath(path));
        if (included_.contains(file)) return;
        const std::optional<std::string> text = host_.LoadSourceFile(path);
        if (!text) continue;

        if (included_.size() == kMaxIncludedFiles) diagnostics_.Fail("Too many include files");
        included_.insert(std::move(file));
        OpenFile(path, *text);
        return;
    }
    diagnostics_.Error("Include file " + candidates.name + " not found");
}

void Preprocessor::Store(Macro macro) {
    const Macro& stored = definitions_.emplace_back(std::move(macro));
    macros_[stored.name] = &stored;
}

bool Preprocessor::ExpandMacro(std::string_view name) {
    const auto found = macros_.find(name);
    if (found == macros_.end()) return false;
    const Macro& macro = *found->second;

    if (source_.depth() > kMaxExpansionDepth) {
        // From here on the name is an identifier, so that the mistake is reported once.
        macros_.erase(found);
        diagnostics_.Error(Quoted(name) + " : Recursive definition");
        return false;
    }
    if (macro.takes_arguments && !TakeOpeningParenthesis()) return false;
    PushExpansion(macro);
    return true;
}

/// Skips blanks and comments. Whatever follows them stays in the input, unless it is the "(".
bool Preprocessor::TakeOpeningParenthesis() {
    for (std::string_view rest; !(rest = source_.Rest()).empty();) {
        if (rest[0] == '(') return !source_.Take(1).empty();
        if (!IsBlank(rest[0]) && !rest.starts_with("/*") && !rest.starts_with("//")) break;
        CSourceLexer(source_).NextToken();
    }
    return false;
}

void Preprocessor::PushExpansion(const Macro& macro) {
    std::optional<std::string_view> text = macro.body;
    if (macro.takes_arguments) {
        const SourcePosition start = source_.position();
        CSourceLexer lexer(source_);
        const std::optional<std::vector<std::string>> arguments = Macro_ReadArguments(lexer);
        if (!arguments) return diagnostics_.ErrorAt(start, Quoted(macro.name) + " : Macro call without ')'");

        text.reset();
        if (auto filled = Macro_ExpandCall(macro, *arguments, expansion_budget_)) text = source_.KeepText(*filled);
    }

    if (!text || text->size() > expansion_budget_)
        diagnostics_.Fail(Quoted(macro.name) + " : Macro expansion too large");
    expansion_budget_ -= text->size();
    source_.PushText(*text, source_.position());
}

}  // namespace tesmar::quill
