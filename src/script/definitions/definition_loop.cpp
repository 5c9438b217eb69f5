// The definition loop and its keyword table: see definition_loop.h and keywords.h.
#include "script/definitions/definition_loop.h"

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/keys.h"
#include "core/state.h"
#include "generated/builtin_script.h"
#include "script/definitions/language.h"
#include "script/definitions/preprocessor.h"
#include "script/hooks.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

constexpr size_t kMaxIncludes = 256;
constexpr char kEscPressed[] = "[Esc] pressed";

// Looking for a key asks the window system, which costs far more than reading a statement.
constexpr int kStatementsPerEscPoll = 256;

struct KeywordTable {
    NoCaseMap<WdlHandler> statements;
    NoCaseMap<WdlHandler> blocks;
    WdlHandler fallback = nullptr;
};

class Parse;

struct LoopState {
    Parse* parse = nullptr;  // the innermost
    size_t include_depth = 0;
    std::deque<std::string> includes;  // instructions point to these names
    bool starting_up = true;
    bool updating = false;
    bool esc_pressed = false;
    bool quill_included = false;
};

KeywordTable keywords;
LoopState state;

WdlResult IgnoreLine() { return WdlResult::kIgnored; }
void IgnoreBrace() {}

constexpr NestingBlock kSkippedBlock{IgnoreLine, IgnoreBrace, nullptr, nullptr};

WdlHandler FindHandler(const NoCaseMap<WdlHandler>& table) {
    const auto found = table.find(std::string_view(Wdl_Keyword()));
    return found == table.end() ? nullptr : found->second;
}

/// One text being read.
class Parse {
public:
    Parse(std::string_view text, const char* file) : reader_(text, file), outer_(std::exchange(state.parse, this)) {}
    ~Parse() {
        if (block_ && block_->abandon) block_->abandon();
        state.parse = outer_;
    }

    ParseResult Definitions() {
        if (const auto stop = ReadStatements()) return *stop;
        if (block_ || !reader_.Current().tokens.empty()) Err_Script(kScriptError, "missing bracket");
        return Finish();
    }

    ParseResult Body(WdlHandler line) {
        is_body_ = true;
        BeginBlock({line, nullptr, nullptr, nullptr});
        if (const auto stop = ReadStatements()) return *stop;
        if (block_ && reader_.HasKeyword()) Dispatch();
        return Finish();
    }

    void BeginBlock(const NestingBlock& block) {
        block_ = block;
        inner_blocks_ = 0;
    }

    bool BlockHadErrors() const { return script_errors.count > errors_before_block_; }
    void SetIncludeResult(ParseResult result) { include_result_ = result; }
    void Stop(ParseResult result) { stop_ = result; }

private:
    /// Nothing when the end of the text, or of the body, has been reached.
    std::optional<ParseResult> ReadStatements() {
        for (int count = 1; !is_body_ || block_; ++count) {
            if (state.starting_up && (Key_Pending() || count % kStatementsPerEscPoll == 0)) PollEsc();
            if (state.esc_pressed) return ParseResult::kAborted;
            if (Engine_Aborting() || FailedAtRunTime()) return ParseResult::kStopped;
            if (stop_) return stop_;
            reader_.ReadStatement(block_ && block_->close_inner);
            if (reader_.Current().end == StatementEnd::kEndOfText) break;
            Dispatch();
        }
        return std::nullopt;
    }

    ParseResult Finish() {
        if (!preprocessor_.Balanced()) Err_Script(kBadParameter, "ifdef");
        return FailedAtRunTime() ? ParseResult::kStopped : include_result_;
    }

    bool FailedAtRunTime() const { return !state.starting_up && script_errors.count > errors_before_parse_; }

    static void PollEsc() {
        if (!Key_Poll() || Key_Get() != kKeyEscape) return;
        Err_Script(kEscPressed);
        state.esc_pressed = true;
    }

    void Dispatch() {
        const StatementEnd end = reader_.Current().end;
        if (end == StatementEnd::kCloseBrace) return CloseBrace();
        if (preprocessor_.Consumes()) return;
        if (end == StatementEnd::kOpenBrace) return OpenBrace();
        if (!reader_.HasKeyword()) return;
        const WdlHandler handler = block_ ? block_->line : FindHandler(keywords.statements);
        Run(handler ? handler : keywords.fallback);
    }

    void OpenBrace() {
        if (block_ && block_->close_inner) {
            ++inner_blocks_;
            return Run(block_->line);
        }
        if (block_) Err_Script(kScriptError);
        block_.reset();
        if (is_body_) return;
        errors_before_block_ = script_errors.count;
        if (const WdlHandler handler = FindHandler(keywords.blocks)) {
            Run(handler);
        } else {
            Err_Script(kParameterUnknown, Wdl_Keyword(), "bad keyword in { }");
        }
        if (!block_) BeginBlock(kSkippedBlock);
    }

    void CloseBrace() {
        if (!reader_.Current().tokens.empty()) Err_Script(kScriptError, "last line");
        if (preprocessor_.Skipping() || !block_) return;
        if (inner_blocks_ > 0) {
            --inner_blocks_;
            return block_->close_inner();
        }
        const WdlEndHandler end = block_->end;
        block_.reset();
        if (end) end();
    }

    void Run(WdlHandler handler) {
        const int errors_before = script_errors.count;
        const WdlResult result = handler ? handler() : WdlResult::kUnknown;
        if (result == WdlResult::kFatal) Stop(ParseResult::kStopped);
        if (script_errors.count > errors_before) return;
        if (result == WdlResult::kFailed) Err_Script(kBadParameter);
        if (result == WdlResult::kUnknown) Err_Script(kKeywordUnknown, Wdl_Keyword());
        if (result != WdlResult::kHandled) return;
        if (const auto surplus = Wdl_NextParam()) Err_Script(kTooManyParameters, surplus->text);
    }

    WdlReader reader_;
    Parse* outer_;
    Preprocessor preprocessor_;
    std::optional<NestingBlock> block_;  // one without `close_inner` holds no blocks
    int inner_blocks_ = 0;
    bool is_body_ = false;
    const int errors_before_parse_ = script_errors.count;
    int errors_before_block_ = script_errors.count;
    ParseResult include_result_ = ParseResult::kDone;
    std::optional<ParseResult> stop_;
};

/// On the heap, where it stays valid if a fault in a handler abandons the stack.
std::unique_ptr<Parse> NewParse(std::string_view text, const char* file) { return std::make_unique<Parse>(text, file); }

WdlResult IncludeQuill(const std::string& name) {
    if (std::exchange(state.quill_included, true)) {
        Err_Script("Can't open", name);
    } else if (!Script_Hooks().compile_quill || !Script_Hooks().compile_quill(name.c_str())) {
        Err_Script(kScriptError, name);
        state.parse->Stop(ParseResult::kNotFound);
    }
    return WdlResult::kHandled;
}

}  // namespace

void Wdl_AddStatementKeyword(std::string_view keyword, WdlHandler handler) {
    keywords.statements[std::string(keyword)] = handler;
}

void Wdl_AddBlockKeyword(std::string_view keyword, WdlHandler handler) {
    keywords.blocks[std::string(keyword)] = handler;
}

void Wdl_SetFallbackHandler(WdlHandler handler) { keywords.fallback = handler; }

void Wdl_BeginBlock(WdlHandler line, WdlEndHandler end) { state.parse->BeginBlock({line, nullptr, end, nullptr}); }

void Wdl_BeginNestingBlock(const NestingBlock& block) { state.parse->BeginBlock(block); }

bool Wdl_BlockHadErrors() { return state.parse && state.parse->BlockHadErrors(); }

WdlResult Wdl_Refuse(const char* title, std::string_view text, std::string_view more) {
    Err_Script(title, text, more);
    return WdlResult::kFailed;
}

bool Wdl_Updating() { return state.updating; }

bool Wdl_StartingUp() { return state.starting_up; }

void Wdl_ResetParser() {
    state = {};
    Def_Free(true);
}

void Wdl_EndStartup() { state.starting_up = false; }

ParseResult Wdl_ParseDefinitions(std::string_view text) { return NewParse(text, nullptr)->Definitions(); }

ParseResult Wdl_ParseBody(std::string_view text, WdlHandler line) { return NewParse(text, nullptr)->Body(line); }

ParseResult Wdl_IncludeFile(const char* name, bool optional) {
    const FileData file = File_Load(name, optional ? 0u : uint32_t{kLoadReport});
    const size_t files_counted = state.updating ? state.include_depth : state.includes.size();
    if (file.Size() == 0 || files_counted == kMaxIncludes) return ParseResult::kNotFound;
    const char* kept_name = state.updating ? name : state.includes.emplace_back(name).c_str();
    ++state.include_depth;
    const ParseResult result = NewParse(file.Text(), kept_name)->Definitions();
    --state.include_depth;
    return result;
}

WdlResult Wdl_Include() {
    const auto param = Wdl_GetParam();
    if (!param) return WdlResult::kFailed;
    const std::string name = param->text;
    if (name.size() >= kFileNameLimit) {
        Err_Script(kFilenameLength, name);
        return WdlResult::kFailed;
    }
    if (Path_HasExt(name, "c")) return IncludeQuill(name);
    const ParseResult result = Wdl_IncludeFile(name.c_str());
    if (result == ParseResult::kNotFound) Err_Script("Can't open", name);
    state.parse->SetIncludeResult(result);
    return WdlResult::kHandled;
}

ParseResult Wdl_UpdateFile(const char* name) {
    script_errors.count = 0;
    state.updating = true;
    const ParseResult result = Wdl_IncludeFile(std::string(name).c_str());
    state.updating = false;
    return result;
}

ParseResult Wdl_LoadScript() { return NewParse(kBuiltinScript, "internal script")->Definitions(); }

void Wdl_FreeIncludes() { state.includes.clear(); }

const char* Wdl_EscMessage() { return state.esc_pressed ? kEscPressed : nullptr; }

void Status_CountObject() {
    if (!state.starting_up) return;
    Status_Print(".");
    if (Script_Hooks().count_object) Script_Hooks().count_object();
}

}  // namespace tesmar
