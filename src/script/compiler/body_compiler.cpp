// The statement compiler: see body_compiler.h. Each statement becomes one instruction, and so do an ELSE and the end of
// a loop; a numbered GOTO counts them.
#include "script/compiler/body_compiler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/diag/script_errors.h"
#include "script/operands/operand.h"
#include "script/run/requests.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {

/// A statement that is a keyword and up to three operands. A STRING operand may be a file name written in place.
struct InstructionSyntax {
    const char* keyword;
    Opcode opcode;
    std::array<WdlType, 3> operands{};
    uint32_t request = 0;
};

namespace {

constexpr size_t kMaxOpenBlocks = 62;
constexpr size_t kLabelLimit = 64;
constexpr uint32_t kMaxBreakpointCode = 256;

constexpr InstructionSyntax kInstructions[] = {
    {"MOVE", Opcode::kMove, {WdlType::kEntity, WdlType::kNumber, WdlType::kNumber}},
    {"EMIT", Opcode::kEmit, {WdlType::kNumber, WdlType::kNumber, WdlType::kFunction}},
    {"SCREENSHOT", Opcode::kScreenshot, {WdlType::kString, WdlType::kNumber}},
    {"LOAD", Opcode::kRequest, {WdlType::kString, WdlType::kNumber}, kRequestLoad},
    {"SAVE", Opcode::kRequest, {WdlType::kString, WdlType::kNumber}, kRequestSave},
    {"SAVE_INFO", Opcode::kRequest, {WdlType::kString, WdlType::kNumber}, kRequestSaveInfo},
    {"LOAD_INFO", Opcode::kRequest, {WdlType::kString, WdlType::kNumber}, kRequestLoadInfo},
    {"LOAD_LEVEL", Opcode::kRequest, {WdlType::kString}, kRequestLevel},
    {"BREAKPOINT", Opcode::kBreakpoint},
    {"PROC_LATE", Opcode::kProcLate},
    {"EXCLUSIVE_ENTITY", Opcode::kExclusiveEntity},
    {"EXCLUSIVE_GLOBAL", Opcode::kExclusiveGlobal},
    {"BEEP", Opcode::kBeep},
};

WdlResult Fail(std::string_view title, std::string_view text1 = {}, std::string_view text2 = {}) {
    Err_Script(title, text1, text2);
    return WdlResult::kFailed;
}

bool IsExpression(const Statement& statement) {
    return std::ranges::any_of(statement.tokens, [](const Token& token) {
        return token.kind == TokenKind::kPunctuation && (token.text == "(" || token.text == "=");
    });
}

bool IsWrittenInPlace(const WdlParam& param) {
    return param.kind == TokenKind::kString || param.kind == TokenKind::kFileName;
}

std::optional<InstructionOperand> GetOperand(WdlType type) {
    const auto param = Wdl_GetRawParam();
    const auto operand = param ? Wdl_ParseParameter(param->text, type, true) : std::nullopt;
    if (!operand) return std::nullopt;
    if (operand->IsConstant()) return InstructionOperand{.constant = operand->constant};
    const bool indirect = operand->flags & kOperandIndirect;
    return InstructionOperand{operand->address, indirect ? operand->field_offset : 0, 0, indirect};
}

}  // namespace

WdlResult BodyCompiler::CompileStatement() {
    const std::optional<uint32_t> closed_if = std::exchange(closed_if_, std::nullopt);
    const StatementEnd end = Wdl_Reader().Current().end;
    if (end == StatementEnd::kLabel) return Label();
    if (end == StatementEnd::kOpenBrace) return OpenBlock(closed_if);
    if (Wdl_KeywordIs("IF") || Wdl_KeywordIs("WHILE") || Wdl_KeywordIs("ELSE")) return Fail(kSyntaxError, "missing {");
    return SimpleStatement();
}

// IF condition {  or  WHILE condition {  or  ELSE {
// A head with an error opens its block all the same, so that the braces still match.
WdlResult BodyCompiler::OpenBlock(std::optional<uint32_t> closed_if) {
    Block& block = blocks_.emplace_back(Block{BlockKind::kPlain, NextIndex()});
    if (blocks_.size() > kMaxOpenBlocks) return Fail(kBadParameter, "IF / ELSE error", function_name_);
    if (Wdl_KeywordIs("IF") || Wdl_KeywordIs("WHILE")) {
        block.kind = Wdl_KeywordIs("IF") ? BlockKind::kIf : BlockKind::kWhile;
        return Code(Opcode::kCondition, Wdl_Reader().NextToken(), ExprUse::kCondition);
    }
    if (!Wdl_Reader().HasKeyword()) return WdlResult::kHandled;
    if (!Wdl_KeywordIs("ELSE")) return Fail(kKeywordUnknown, Wdl_Keyword(), function_name_);
    if (!closed_if) return Fail(kSyntaxError, "missing IF");
    block.kind = BlockKind::kElse;
    Add(Opcode::kJump);
    instructions_[*closed_if].target = NextIndex();
    return WdlResult::kHandled;
}

void BodyCompiler::CloseBlock() {
    const Block block = std::move(blocks_.back());
    blocks_.pop_back();
    closed_if_ = block.kind == BlockKind::kIf ? std::optional(block.head) : std::nullopt;
    if (block.kind == BlockKind::kPlain) return;
    if (block.kind == BlockKind::kWhile) Add(Opcode::kJump).target = block.head;
    instructions_[block.head].target = NextIndex();
    for (uint32_t jump : block.breaks) instructions_[jump].target = NextIndex();
}

WdlResult BodyCompiler::SimpleStatement() {
    if (Wdl_KeywordIs("VAR")) return Local();
    if (Wdl_KeywordIs("GOTO")) return Jump();
    if (Wdl_KeywordIs("BREAKPOINT_ON"))
        return Code(Opcode::kBreakpointOn, Wdl_Reader().NextToken(), ExprUse::kCondition);
    for (const InstructionSyntax& syntax : kInstructions) {
        if (Wdl_KeywordIs(syntax.keyword)) return Command(syntax);
    }
    if (IsExpression(Wdl_Reader().Current())) return Code(Opcode::kExpression, 0, ExprUse::kStatement);
    if (Wdl_KeywordIs("BREAK") || Wdl_KeywordIs("CONTINUE")) return LoopJump();
    if (Wdl_KeywordIs("EXIT")) return Exit();
    if (!Wdl_KeywordIs("RETURN")) return Fail(kKeywordUnknown, Wdl_Keyword(), function_name_);
    Add(Opcode::kReturn);
    return WdlResult::kHandled;
}

// VAR name [= value];  or  VAR name[count] [= value, ...];
WdlResult BodyCompiler::Local() {
    const auto name = Wdl_GetRawParam();
    if (!name) return WdlResult::kFailed;
    if (local_count_ == kMaxLocals) return Fail(kSyntaxError, "too many local variables");
    Instruction& instruction = Add(Opcode::kLocal);
    instruction.mode = local_count_++;
    Def_Add(name->text, "_loc" + std::to_string(instruction.mode), DefineScope::kLocal);

    const std::optional<int32_t> count = Wdl_GetOptionalIndex();
    if (count > kLocalElements) return Fail(kSyntaxError, "max local array[3] allowed");
    for (InstructionOperand& value : std::span(instruction.operands).first(count ? kLocalElements : 1)) {
        if (Wdl_PeekParam()) value.constant = Wdl_GetParamNumber().value_or(0);
    }
    return WdlResult::kHandled;
}

// name:
WdlResult BodyCompiler::Label() {
    const std::string label = Wdl_Keyword();
    if (Str_IsNumber(label, true)) return Fail(kWrongType, "number as label");
    if (label.size() >= kLabelLimit) return Fail(kStringLength, label.substr(0, kLabelLimit));
    return labels_.try_emplace(label, NextIndex()).second ? WdlResult::kHandled : Fail(kBadParameter, label);
}

// GOTO name;  or  GOTO distance;
WdlResult BodyCompiler::Jump() {
    const auto label = Wdl_GetParam();
    if (!label) return WdlResult::kFailed;
    gotos_.push_back({NextIndex(), label->text});
    Add(Opcode::kJump);
    return WdlResult::kHandled;
}

// BREAK;  or  CONTINUE;
WdlResult BodyCompiler::LoopJump() {
    const auto loop =
        std::find_if(blocks_.rbegin(), blocks_.rend(), [](const Block& b) { return b.kind == BlockKind::kWhile; });
    if (loop == blocks_.rend()) return Fail(kParameterUnknown, function_name_, "missing WHILE");
    if (Wdl_KeywordIs("BREAK")) loop->breaks.push_back(NextIndex());
    Add(Opcode::kJump).target = loop->head;
    return WdlResult::kHandled;
}

// EXIT ["text" | string];
WdlResult BodyCompiler::Exit() {
    Instruction& instruction = Add(Opcode::kExit);
    const auto message = Wdl_PeekParam();
    if (!message) return WdlResult::kHandled;
    if (message->kind == TokenKind::kString) {
        instruction.literal = Wdl_NextParam()->text;
        return WdlResult::kHandled;
    }
    const auto operand = GetOperand(WdlType::kString);
    if (operand) instruction.operands[0] = *operand;
    return operand ? WdlResult::kHandled : WdlResult::kFailed;
}

WdlResult BodyCompiler::Command(const InstructionSyntax& syntax) {
    Instruction& instruction = Add(syntax.opcode);
    instruction.mode = syntax.request;
    for (size_t i = 0; i < syntax.operands.size() && syntax.operands[i] != WdlType::kAny; ++i) {
        const auto next = Wdl_PeekParam();
        if (syntax.operands[i] == WdlType::kString && next && IsWrittenInPlace(*next)) {
            instruction.literal = Wdl_NextParam()->text;
            if (instruction.literal->size() >= kFileNameLimit) return Fail(kFilenameLength, *instruction.literal);
        } else if (const auto operand = GetOperand(syntax.operands[i])) {
            if (syntax.operands[i] == WdlType::kEntity && !operand->address) return Fail(kReadOnly, next->text);
            instruction.operands[i] = *operand;
        } else {
            return WdlResult::kFailed;
        }
    }
    return WdlResult::kHandled;
}

WdlResult BodyCompiler::Code(Opcode opcode, size_t first_token, ExprUse use) {
    Instruction& instruction = Add(opcode);
    const auto expression = WdlExpr_Parse(first_token, use);
    if (!expression) {
        instruction.opcode = Opcode::kReturn;
        return WdlResult::kFailed;
    }
    Wdl_SkipParams();
    instruction.code_offset = static_cast<uint32_t>(code_.size());
    WdlExpr_Generate(*expression, code_);
    instruction.code_size = static_cast<uint32_t>(code_.size()) - instruction.code_offset;
    if (const Expr* target = expression->target; target && target->op == ExprOp::kField) {
        instruction.operands[0] = {reinterpret_cast<void*>(target->value), target->extra, 0, true};
    }
    if (opcode == Opcode::kBreakpointOn && instruction.code_size > kMaxBreakpointCode) {
        return Fail(kSyntaxError, "expression too complex");
    }
    return WdlResult::kHandled;
}

void BodyCompiler::Resolve(const Goto& jump) {
    Instruction& instruction = instructions_[jump.instruction];
    const int64_t following = jump.instruction + 1;
    int64_t target = -1;
    if (Str_IsNumber(jump.label, true)) {
        const int64_t distance = std::strtol(jump.label.c_str(), nullptr, 10);
        const int64_t last = std::max<int64_t>(NextIndex() - 1, following);
        target = distance < 0 ? jump.instruction + distance : std::min(following + distance, last);
    } else if (const auto label = labels_.find(jump.label); label != labels_.end()) {
        target = label->second;
    }
    if (target < 0)
        Wdl_ErrorAt(instruction.source, kBadParameter, function_name_, jump.label, "no target label defined");
    instruction.target = static_cast<uint32_t>(target < 0 ? following : target);
}

std::unique_ptr<FunctionBody> BodyCompiler::Finish() {
    if (instructions_.empty()) return nullptr;
    for (const Goto& jump : gotos_) Resolve(jump);
    instructions_.emplace_back();
    NativeCode code(code_);
    if (!code && !code_.empty()) return nullptr;
    return std::make_unique<FunctionBody>(FunctionBody{std::move(instructions_), std::move(code), local_count_});
}

Instruction& BodyCompiler::Add(Opcode opcode) {
    return instructions_.emplace_back(Instruction{.opcode = opcode, .source = Wdl_Reader().Source()});
}

}  // namespace tesmar
