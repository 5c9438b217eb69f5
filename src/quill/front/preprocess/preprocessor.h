// The preprocessor is no pass of its own. The scanner hands it each directive and offers it each identifier, and it
// answers by switching a section off or by pushing another text on the source stack.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/host.h"
#include "quill/front/lex/source_stack.h"
#include "quill/front/options.h"
#include "quill/front/preprocess/include_search.h"
#include "quill/front/preprocess/macro.h"
#include "quill/listing/file_manager.h"

namespace tesmar::quill {

enum class Directive { IfDef, IfNDef, Else, EndIf, Define, Undef, Include, Pragma };

class Preprocessor {
public:
    Preprocessor(FrontEndHost& host, FileManager& files, SourceStack& source, Diagnostics& diagnostics,
                 CompileOptions& options)
        : host_(host), files_(files), source_(source), diagnostics_(diagnostics), options_(options), search_(host) {}

    /// Goes on reading in the text of a source file. A zero byte ends the text.
    void OpenFile(std::string_view path, std::string_view text);
    /// Defines a macro for the host. An empty value or a malformed name defines nothing.
    void SetDefine(const std::string& name, const std::string& value);

    /// Carries out a directive; `text` is its argument. In a section that is off, only the conditionals count.
    void PreCompile(std::string_view text, Directive directive);
    /// If the identifier just scanned is a macro, reads its arguments, pushes its expansion and returns true.
    bool ExpandMacro(std::string_view name);

    /// Whether the current section is switched off.
    bool skipping() const { return sections_off_ > 0; }

private:
    void OpenSection(bool on);
    bool CloseSection();
    void Define(std::string_view text);
    void Pragma(std::string_view text);
    void Include(std::string_view argument);
    void Store(Macro macro);
    bool TakeOpeningParenthesis();
    void PushExpansion(const Macro& macro);

    FrontEndHost& host_;
    FileManager& files_;
    SourceStack& source_;
    Diagnostics& diagnostics_;
    CompileOptions& options_;
    IncludeSearch search_;

    std::deque<Macro> definitions_;  ///< never shrinks: tokens point into the bodies of macros since replaced
    std::unordered_map<std::string_view, const Macro*> macros_;
    /// The full path of each file read, as `Path_Key` spells it.
    std::unordered_set<std::string> included_;
    std::vector<bool> sections_;  ///< whether each open section is on, the innermost last
    int sections_off_ = 0;
    size_t expansion_budget_ = kBaseExpansionBudget;

    /// A few lines of macros that double each other expand to more text than any machine holds. So the expansions of
    /// a compilation together may be only so much longer than its source files.
    static constexpr size_t kBaseExpansionBudget = 1 << 22;
    static constexpr size_t kExpansionBudgetPerCharacter = 32;
};

}  // namespace tesmar::quill
