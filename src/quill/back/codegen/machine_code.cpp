// Prologues, epilogues, calls and jumps; everything else is in the templates.
#include "quill/back/codegen/machine_code.h"

#include <algorithm>

namespace tesmar::quill {
namespace {

constexpr uint32_t kMaxCodeSize = 8u << 20;
constexpr uint32_t kLinesPerProgress = 50000;
constexpr uint32_t kStackPage = 4096;
/// Between a frame and its arguments lie four saved registers and the return address.
constexpr uint32_t kSavedBytes = 20;
/// More argument bytes than this are copied by a string instruction, which is slow to start.
constexpr uint32_t kMaxUnrolledCopy = 64;

/// Where the thread's environment block holds the lowest address of its stack.
constexpr uint32_t kThreadStackBottom = 0xE0C;
/// Stack that scripts leave for the engine's functions and for handling a fault.
constexpr uint32_t kStackReserve = 128 * 1024;

}  // namespace

CMachineCode::CMachineCode(const Listing& listing, CMachineSymbolMap& map, uint32_t code_base,
                           const CodeOptions& options)
    : listing_(listing), map_(map), code_base_(code_base), options_(options), templates_(x86_, code_base) {
    stack_fault_ = x86_.position();
    x86_.RaiseFault();
}

std::optional<MachineCode> CMachineCode::ReadListing() {
    const auto line_count = static_cast<uint32_t>(listing_.code.size());
    std::vector<bool> is_target(line_count + 1);
    for (const Instruction& instruction : listing_.code) {
        if (IsTarget(instruction.c)) is_target[instruction.c.line()] = true;
    }

    std::vector<uint32_t> line_starts;
    for (uint32_t line = 0; line < line_count; ++line) {
        line_starts.push_back(x86_.position());
        if (is_target[line]) templates_.ForgetAccumulator();
        if (options_.debug_info) EmitDebugSlot(line);
        if (!EmitLine(line)) return std::nullopt;
        if ((line + 1) % kLinesPerProgress == 0 && options_.progress && !options_.progress()) return std::nullopt;
        if (x86_.position() > kMaxCodeSize) {
            ReportError(listing_.code[line], "Code exceeds limit of 8 MB");
            return std::nullopt;
        }
    }
    line_starts.push_back(x86_.position());
    x86_.RaiseFault();

    for (const Branch& branch : branches_) x86_.Link(branch.distance, line_starts[branch.line]);
    result_.bytes = x86_.Take();
    return std::move(result_);
}

bool CMachineCode::EmitLine(uint32_t line) {
    const Instruction& in = listing_.code[line];
    switch (in.op) {
        case Op::None: return true;
        case Op::BeginFunction: return BeginFunction(line);
        case Op::EndFunction: return EndFunction(in);
        case Op::Goto:
        case Op::TrueGoto:
        case Op::FalseGoto: return EmitJump(in) || ReportError(in, "Can't go to " + FormText(in) + ".");
        case Op::Call:
        case Op::LocalCall: return EmitCall(in) || ReportError(in, "Can't convert " + FormText(in) + ".");
        case Op::Push:
            return templates_.EmitPush(ValueOf(in.c)) ||
                   ReportError(in, "can not push " + listing_.TypeOf(in.c).OuterWord());
        default:
            return templates_.Emit({in.op, in.pointer_form, ValueOf(in.a), ValueOf(in.b), ValueOf(in.c)}) ||
                   ReportError(in, "Can't convert " + FormText(in) + ".");
    }
}

bool CMachineCode::BeginFunction(uint32_t line) {
    const Instruction& in = listing_.code[line];
    const auto body = listing_.code.begin() + line;
    const auto end = std::find_if(body + 1, listing_.code.end(), [](const Instruction& next) {
        return next.op == Op::BeginFunction || next.op == Op::EndFunction;
    });
    if (end == listing_.code.end() || end->op != Op::EndFunction || next_function_ == listing_.functions.size()) {
        return ReportError(in, "Can't convert " + FormText(in) + ".");
    }
    const std::optional<Frame> frame = map_.LayOutFrame(listing_.functions[next_function_++], {body, end});
    if (!frame || frame->parameter_bytes > UINT16_MAX) return ReportError(in, "Local variables are too large");

    function_line_ = line;
    function_ = {x86_.position() - (options_.debug_info ? kDebugSlotSize : 0), 0, *frame};
    for (Reg reg : {Reg::Ebp, Reg::Ebx, Reg::Esi, Reg::Edi}) x86_.Push(reg);

    // A call of the next instruction pushes its address, which lies at a known distance from the data area.
    x86_.Call();
    const uint32_t distance = code_base_ + x86_.position();
    x86_.Pop(Reg::Ebx);
    if (options_.current_function_word) x86_.StoreAbsolute(options_.current_function_word, Reg::Ebx);
    x86_.Do(Alu::Sub, Reg::Ebx, distance);

    EmitStackCheck(frame->frame_bytes);
    EmitReserve(frame->frame_bytes);
    x86_.Mov(Reg::Ebp, Reg::Esp);
    if (listing_.zero_locals) {
        x86_.Mov(Reg::Edi, Reg::Ebp);
        x86_.Mov(Reg::Ecx, frame->frame_bytes / 4);
        x86_.Do(Alu::Xor, Reg::Eax, Reg::Eax);
        x86_.FillWords();
    }
    EmitArgumentCopy(*frame);
    templates_.ForgetAccumulator();
    return true;
}

bool CMachineCode::EndFunction(const Instruction& in) {
    if (function_line_ == 0) return ReportError(in, "Can't convert " + FormText(in) + ".");
    const SymbolId id = listing_.functions[next_function_ - 1].symbol;
    const Symbol& symbol = listing_[id];
    const Signature signature = symbol.signature.value_or(Signature());

    const uint32_t epilogue = x86_.position();
    x86_.Lea(Reg::Esp, {Reg::Ebp, function_.frame.frame_bytes});
    for (Reg reg : {Reg::Edi, Reg::Esi, Reg::Ebx, Reg::Ebp}) x86_.Pop(reg);
    if (options_.current_function_word) {
        x86_.Load(Reg::Ecx, {Reg::Esp, 0});
        x86_.StoreAbsolute(options_.current_function_word, Reg::Ecx);
    }
    const bool removes_arguments = signature.convention == Convention::Stdcall;
    x86_.Return(removes_arguments ? static_cast<uint16_t>(function_.frame.parameter_bytes) : 0);

    // The suspension exit. Both ways to make a zero take two bytes, as does the jump.
    signature.result.IsFloating() ? x86_.FpuLoadZero() : x86_.Do(Alu::Xor, Reg::Eax, Reg::Eax);
    x86_.ShortJumpBack(epilogue);

    function_.length = x86_.position() - function_.start;
    result_.functions[id] = function_;
    if (symbol.name == "WinMain" || (symbol.name == "main" && !has_win_main_)) {
        has_win_main_ = symbol.name == "WinMain";
        result_.entry = function_.start;
        result_.debug.main_position = static_cast<int32_t>(function_line_);
    }
    function_line_ = 0;
    return true;
}

bool CMachineCode::EmitJump(const Instruction& in) {
    if (!IsTarget(in.c)) return false;
    if (in.op == Op::Goto) {
        branches_.push_back({x86_.Jump(), in.c.line()});
        return true;
    }
    if (!templates_.EmitTest(ValueOf(in.a))) return false;
    branches_.push_back({x86_.Jump(in.op == Op::TrueGoto ? Condition::NotEqual : Condition::Equal), in.c.line()});
    return true;
}

bool CMachineCode::EmitCall(const Instruction& in) {
    if (in.op == Op::LocalCall) {
        if (!IsTarget(in.c)) return false;
        branches_.push_back({x86_.Call(), in.c.line()});
    } else {
        if (!in.a.IsSymbol()) return false;
        x86_.Call(ValueOf(in.a).place);
        result_.resume_points.push_back(x86_.position());
        EmitRecordCurrentFunction();
    }
    // Whatever the callee removed of its arguments, even against its prototype, this removes the rest.
    x86_.Mov(Reg::Esp, Reg::Ebp);
    templates_.ForgetAccumulator();
    return true;
}

// Runaway recursion becomes an ordinary fault while there is still stack to report it with.
void CMachineCode::EmitStackCheck(uint32_t frame_bytes) {
    x86_.LoadThreadWord(Reg::Eax, kThreadStackBottom);
    x86_.Do(Alu::Add, Reg::Eax, kStackReserve + frame_bytes);
    x86_.Do(Alu::Cmp, Reg::Esp, Reg::Eax);
    x86_.Link(x86_.Jump(Condition::Below), stack_fault_);
}

// The stack grows only if each of its pages is touched in turn.
void CMachineCode::EmitReserve(uint32_t frame_bytes) {
    if (frame_bytes >= kStackPage) {
        x86_.Mov(Reg::Ecx, frame_bytes / kStackPage);
        const uint32_t loop = x86_.position();
        x86_.Do(Alu::Sub, Reg::Esp, kStackPage);
        x86_.Load(Reg::Eax, {Reg::Esp, 0});
        x86_.Do(Alu::Sub, Reg::Ecx, 1u);
        x86_.Link(x86_.Jump(Condition::NotEqual), loop);
    }
    x86_.Do(Alu::Sub, Reg::Esp, frame_bytes % kStackPage);
}

void CMachineCode::EmitArgumentCopy(const Frame& frame) {
    const uint32_t arguments = frame.frame_bytes + kSavedBytes;
    if (frame.parameter_bytes > kMaxUnrolledCopy) {
        x86_.Lea(Reg::Esi, {Reg::Ebp, arguments});
        x86_.Mov(Reg::Edi, Reg::Ebp);
        x86_.Mov(Reg::Ecx, frame.parameter_bytes);
        x86_.CopyBytes();
        return;
    }
    for (uint32_t offset = 0; offset < frame.parameter_bytes; offset += 4) {
        x86_.Load(Reg::Eax, {Reg::Ebp, arguments + offset});
        x86_.Store({Reg::Ebp, offset}, Reg::Eax);
    }
}

// An engine function may have run other script functions, whose returns left an engine address in the word.
void CMachineCode::EmitRecordCurrentFunction() {
    if (!options_.current_function_word) return;
    x86_.Lea(Reg::Ecx, {Reg::Ebx, code_base_ + x86_.position()});
    x86_.StoreAbsolute(options_.current_function_word, Reg::Ecx);
}

void CMachineCode::EmitDebugSlot(uint32_t line) {
    const Instruction& in = listing_.code[line];
    DbgMark mark;
    switch (in.op) {
        case Op::Goto: mark = {MarkType::Jump, in.c.line()}; break;
        case Op::TrueGoto:
        case Op::FalseGoto: mark = {MarkType::ConditionalJump, in.c.line()}; break;
        case Op::LocalCall: mark = {MarkType::Call, in.c.line()}; break;
        case Op::EndFunction: mark = {MarkType::Return, function_line_}; break;
        default: break;
    }
    result_.debug.lines.push_back({x86_.position(), in.position, mark});

    for (uint32_t i = 0; i < kDebugSlotSize; ++i) x86_.Bytes({kNop});
    // Variables can be changed while the program stands at a breakpoint.
    templates_.ForgetAccumulator();
}

Value CMachineCode::ValueOf(Operand operand) const {
    if (!operand.IsSymbol()) return {};
    const Symbol& symbol = listing_[operand.symbol()];

    Value value;
    value.kind = symbol.type.kind();
    value.place = {symbol.InData() ? Reg::Ebx : Reg::Ebp, map_.Offset(operand.symbol())};
    value.size = static_cast<uint32_t>(listing_.SizeOf(symbol.type, symbol.count));
    value.element_size = static_cast<uint32_t>(listing_.SizeOf(symbol.type.Element()));
    if (symbol.role == Role::Constant && value.kind == Kind::Long && !symbol.initial.empty() &&
        symbol.initial[0].value.form == Constant::Form::Integer) {
        value.immediate = static_cast<uint32_t>(symbol.initial[0].value.integer);
    }
    return value;
}

std::string CMachineCode::FormText(const Instruction& in) const {
    std::string text = (in.pointer_form ? "P_" : "") + std::string(OpName(in.op));
    for (Operand operand : {in.a, in.b, in.c}) text += ':' + listing_.TypeOf(operand).OuterWord();
    return text;
}

bool CMachineCode::ReportError(const Instruction& in, const std::string& text) {
    error_ = {in.position, "Syntax error:" + text};
    return false;
}

}  // namespace tesmar::quill
