// The preprocessor: see preprocessor.h.
#include "script/definitions/preprocessor.h"

#include "core/diag/script_errors.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

constexpr size_t kMaxLevels = 62;

/// DEFINE name [value]
void Define() {
    const auto name = Wdl_GetRawParam();
    if (!name) return;
    const WdlParam value = Wdl_Reader().Take().value_or(WdlParam{name->text, TokenKind::kWord});
    Def_Add(name->text, value.text, DefineScope::kScript, value.kind);
}

/// UNDEF name
void Undefine() {
    if (const auto name = Wdl_GetRawParam()) Def_Remove(name->text);
}

}  // namespace

bool Preprocessor::Consumes() {
    if (!RunDirective()) return Skipping();
    if (Wdl_NextParam()) Err_Script("Wrong or missing ',;'");
    return true;
}

bool Preprocessor::RunDirective() {
    if (Wdl_KeywordIs("IFDEF") || Wdl_KeywordIs("IFNDEF")) {
        Push(Wdl_KeywordIs("IFDEF"));
    } else if (Wdl_KeywordIs("IFELSE")) {
        Else();
    } else if (Wdl_KeywordIs("ENDIF")) {
        Pop();
    } else if (!Skipping() && Wdl_KeywordIs("DEFINE")) {
        Define();
    } else if (!Skipping() && Wdl_KeywordIs("UNDEF")) {
        Undefine();
    } else {
        return false;
    }
    return true;
}

void Preprocessor::Push(bool wanted_defined) {
    const auto name = Wdl_GetRawParam();
    if (skips_.size() > kMaxLevels) {
        Err_Script(kBadParameter, "too many IFDEFs");
        return;
    }
    skips_.push_back(Skipping() || (name && Def_Find(name->text)) != wanted_defined);
}

void Preprocessor::Else() {
    const bool outer_skips = !Balanced() && skips_[skips_.size() - 2];
    skips_.back() = outer_skips || !Skipping();
}

void Preprocessor::Pop() {
    if (Balanced()) {
        Err_Script(kBadParameter);
        return;
    }
    skips_.pop_back();
}

}  // namespace tesmar
