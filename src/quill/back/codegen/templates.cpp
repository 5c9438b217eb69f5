// The table of instruction forms and the code of each. A template reads all its sources before it writes, so the
// destination may be one of them.
#include "quill/back/codegen/templates.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>
#include <vector>

#include "base/var.h"

namespace tesmar::quill {
namespace {

constexpr uint8_t kFixedBits = 10;
constexpr uint32_t kFixedOne = 1u << kFixedBits;

// Bits of the x87 status word's high byte after a comparison, and of its control word.
constexpr uint8_t kFpuLess = 0x01;
constexpr uint8_t kFpuEqual = 0x40;
constexpr uint8_t kFpuUnordered = 0x04;
constexpr uint8_t kFpuNegativeBit = 9;  ///< of the whole status word, after an examination
constexpr uint32_t kFpuRoundTowardZero = 0x0C00;

// The scratch of the truncating routines, below their return address.
constexpr Mem kTruncated = {Reg::Esp, 0}, kTruncatedHigh = {Reg::Esp, 4};
constexpr Mem kSavedControl = {Reg::Esp, 8}, kTruncatingControl = {Reg::Esp, 12};
constexpr uint32_t kTruncationScratch = 16;

/// The letters that stand for kinds in the table, in the order of `Kind`.
constexpr std::string_view kKindLetters = "-VCSLXFDTPA";

uint32_t FormKey(Op op, bool pointer_form, Kind a, Kind b, Kind c) {
    uint32_t key = static_cast<uint32_t>(op) * 2 + pointer_form;
    for (Kind kind : {a, b, c}) key = key << 4 | static_cast<uint32_t>(kind);
    return key;
}

Kind KindOfLetter(char letter) { return static_cast<Kind>(kKindLetters.find(letter)); }

bool IsFloating(const Value& value) { return Type(value.kind).IsFloating(); }
bool IsInteger(const Value& value) {
    return value.kind == Kind::Pointer || (value.kind >= Kind::Char && value.kind <= Kind::Fixed);
}
Width WidthOf(const Value& value) { return static_cast<Width>(value.size); }

/// What a pointer advances by. `void*` counts bytes.
uint32_t Stride(const Value& pointer) { return std::max(pointer.element_size, 1u); }

Alu AluOf(Op op) {
    switch (op) {
        case Op::Add:
        case Op::Inc: return Alu::Add;
        case Op::And:
        case Op::AndAnd: return Alu::And;
        case Op::Or:
        case Op::OrOr: return Alu::Or;
        case Op::Xor: return Alu::Xor;
        default: return Alu::Sub;
    }
}

Condition ConditionOf(Op op) {
    switch (op) {
        case Op::Gt: return Condition::Greater;
        case Op::Ge: return Condition::GreaterOrEqual;
        case Op::Lt: return Condition::Less;
        case Op::Le: return Condition::LessOrEqual;
        case Op::Eq: return Condition::Equal;
        default: return Condition::NotEqual;
    }
}

}  // namespace

const std::unordered_map<uint32_t, Templates::Template>& Templates::Forms() {
    // A form is the kinds of a, b and c: Char, Short, Long, fiXed, Float, Double, sTruct, Pointer, Array, or - for
    // none.
    struct Row {
        std::vector<Op> ops;
        std::string_view forms;
        Template emit;
        bool pointer_form = false;
    };
    static const auto forms = [] {
        using enum Op;
        const Row rows[] = {
            {{Equ}, "C-C S-S L-L X-X F-F D-D P-P", &Templates::Copy},
            {{Conv}, "A-L A-P", &Templates::TakeAddress},
            {{GetAddr}, "V-P C-P S-P L-P X-P F-P D-P T-P P-P A-P", &Templates::TakeAddress},
            {{GetPValue}, "P-C P-S P-L P-X P-F P-D P-P", &Templates::LoadThrough},
            {{GetPValue}, "P-T", &Templates::CopyStructure},
            {{SetPValue}, "T-P", &Templates::CopyStructure},
            {{Equ}, "T-T", &Templates::CopyStructure},
            {{SetPValue}, "C-P S-P L-P X-P F-P D-P P-P", &Templates::StoreThrough},
            {{GetRetV}, "--C --S --L --X --F --D --P", &Templates::TakeResult},
            {{SetRetV}, "--C --S --L --X --F --D --P", &Templates::GiveResult},

            {{Add}, "LLL XXX PPP PLP", &Templates::Combine},
            {{Sub}, "LLL XXX PPP", &Templates::Combine},
            {{And, Or, Xor}, "LLL XXX XXL", &Templates::Combine},
            {{Mul}, "LLL XXX", &Templates::Multiply},
            {{Div, Mod}, "LLL XXX", &Templates::Divide},
            {{Left, Right}, "LLL XXX XXL", &Templates::ShiftBits},
            {{AndAnd, OrOr}, "LLL XXX XXL PLL LPL", &Templates::Logic},
            {{Gt, Ge, Lt, Le, Eq, Ne}, "LLL XXL PPL", &Templates::Compare},
            {{Ne}, "CLL XLL", &Templates::Compare},
            {{Neg}, "L-L X-X", &Templates::Invert},
            {{BitNot}, "L-L X-X X-L", &Templates::Invert},
            {{Not}, "L-L X-L P-L", &Templates::Invert},
            {{Inc, Dec}, "--L --X", &Templates::Step},

            {{Add, Sub}, "PLP LPP", &Templates::Index, true},
            {{Inc, Dec}, "--P", &Templates::Step, true},
            {{Eq, Ne}, "PLL LPL PPL", &Templates::Compare, true},
            {{AndAnd, OrOr}, "PLL LPL", &Templates::Logic, true},

            {{Add, Sub, Mul, Div}, "FFF DDD", &Templates::FloatArithmetic},
            {{Gt, Ge, Lt, Le, Eq, Ne}, "FFL DDL", &Templates::FloatCompare},
            {{Neg}, "F-F D-D", &Templates::FloatNegate},
            {{Not}, "F-L D-L", &Templates::FloatNot},
            {{AndAnd, OrOr}, "FFL DDL", &Templates::FloatLogic},
            {{Inc, Dec}, "--F --D", &Templates::FloatStep},
        };

        std::unordered_map<uint32_t, Template> table;
        for (const Row& row : rows) {
            for (size_t i = 0; i < row.forms.size(); i += 4) {
                const auto kind = [&](size_t operand) { return KindOfLetter(row.forms[i + operand]); };
                for (Op op : row.ops) table[FormKey(op, row.pointer_form, kind(0), kind(1), kind(2))] = row.emit;
            }
        }
        constexpr std::string_view kScalars = "CSLXFDP";
        for (char from : kScalars) {
            for (char to : kScalars) {
                table[FormKey(Conv, false, KindOfLetter(from), Kind::None, KindOfLetter(to))] =
                    from == to ? &Templates::Copy : &Templates::Convert;
            }
        }
        return table;
    }();
    return forms;
}

Templates::Templates(Assembler& assembler, uint32_t code_base)
    : x86_(assembler),
      one_(EmitFloat(1, code_base)),
      fixed_one_(EmitFloat(kFixedOne, code_base)),
      truncation_(EmitTruncation()),
      fixed_truncation_(EmitFixedTruncation()),
      fixed_quotient_(EmitFixedQuotient()),
      fixed_remainder_(EmitFixedRemainder()) {}

bool Templates::Emit(const MachineInstruction& in) {
    const auto form = Forms().find(FormKey(in.op, in.pointer_form, in.a.kind, in.b.kind, in.c.kind));
    if (form == Forms().end()) return false;
    (this->*form->second)(in);
    return true;
}

bool Templates::EmitTest(const Value& condition) {
    if (IsFloating(condition)) {
        FloatTestZero(condition);
        return true;
    }
    if (!IsInteger(condition)) return false;
    Load(Reg::Eax, condition);
    x86_.Test(Reg::Eax, Reg::Eax);
    return true;
}

bool Templates::EmitPush(const Value& argument) {
    if (IsFloating(argument)) {
        if (argument.kind == Kind::Double) x86_.Push(Mem{argument.place.base, argument.place.offset + 4});
        x86_.Push(argument.place);
    } else if (argument.kind == Kind::Array) {
        x86_.Lea(Reg::Ecx, argument.place);
        x86_.Push(Reg::Ecx);
    } else if (IsInteger(argument)) {
        Load(Reg::Eax, argument);
        x86_.Push(Reg::Eax);
    } else {
        return false;
    }
    return true;
}

// Moving values

void Templates::Copy(const MachineInstruction& in) {
    if (in.a.kind == Kind::Double) {
        FpuLoad(in.a);
        FpuStore(in.c);
    } else {
        Load(Reg::Eax, in.a);
        Store(in.c);
    }
}

void Templates::Convert(const MachineInstruction& in) {
    const bool from_fixed = in.a.kind == Kind::Fixed;
    const bool to_fixed = in.c.kind == Kind::Fixed;

    if (in.a.immediate && to_fixed && in.a.kind != Kind::Pointer) {
        // The same number as the code below makes of it at run time, worked out now.
        x86_.Mov(Reg::Eax, static_cast<uint32_t>(Var_FromFloat(static_cast<int32_t>(*in.a.immediate))));
        ForgetAccumulator();
        return Store(in.c);
    }
    if (IsInteger(in.a) && IsInteger(in.c)) {
        Load(Reg::Eax, in.a);
        // Between a pointer and a `Fixed` the bits stay as they are, so that a `var` can hold an address.
        if (from_fixed && in.c.kind != Kind::Pointer) x86_.Do(Shift::Right, Reg::Eax, kFixedBits);
        if (to_fixed && in.a.kind != Kind::Pointer) {
            // Only a 32-bit integer can lie beyond the range; a char or a short always fits.
            if (WidthOf(in.a) == Width::Dword) {
                FixedFromLong();
            } else {
                x86_.Do(Shift::Left, Reg::Eax, kFixedBits);
            }
        }
        return Store(in.c);
    }

    if (IsFloating(in.a)) {
        FpuLoad(in.a);
    } else if (WidthOf(in.a) == Width::Dword) {
        x86_.FpuLoadInteger(in.a.place);
        if (from_fixed) x86_.Do(Fpu::Div, fixed_one_, Width::Dword);
    } else {
        Load(Reg::Ecx, in.a);
        x86_.Push(Reg::Ecx);
        x86_.FpuLoadInteger({Reg::Esp, 0});
        x86_.Pop(Reg::Ecx);
    }

    if (IsFloating(in.c)) {
        FpuStore(in.c);
    } else if (to_fixed) {
        x86_.Do(Fpu::Mul, fixed_one_, Width::Dword);
        x86_.Link(x86_.Call(), fixed_truncation_);
        Store(in.c);
    } else {
        x86_.Link(x86_.Call(), truncation_);
        Store(in.c);
    }
}

// Turns the integer in EAX into a `Fixed`, holding one beyond the range to its nearest end as the engine holds a real
// number, so that a value does not change with the type it was computed in. The shift fits when shifting back gives
// the integer again; that is the path taken, and it costs one branch that is not taken.
void Templates::FixedFromLong() {
    constexpr uint8_t kSignBit = 31;
    constexpr uint32_t kLargest = 0x7FFFFFFF;

    x86_.Mov(Reg::Edx, Reg::Eax);
    x86_.Do(Shift::Left, Reg::Eax, kFixedBits);
    x86_.Mov(Reg::Ecx, Reg::Eax);
    x86_.Do(Shift::Right, Reg::Ecx, kFixedBits);
    x86_.Do(Alu::Cmp, Reg::Ecx, Reg::Edx);
    const uint32_t fits = x86_.Jump(Condition::Equal);
    x86_.Do(Shift::Right, Reg::Edx, kSignBit);
    x86_.Mov(Reg::Eax, kLargest);
    x86_.Do(Alu::Sub, Reg::Eax, Reg::Edx);  // the largest number, or one more: the smallest
    x86_.Link(fits, x86_.position());
}

void Templates::TakeAddress(const MachineInstruction& in) {
    x86_.Lea(Reg::Eax, in.a.place);
    Store(in.c);
}

void Templates::LoadThrough(const MachineInstruction& in) {
    Load(Reg::Eax, in.a);
    if (in.c.kind == Kind::Double) {
        x86_.FpuLoad({Reg::Eax, 0}, Width::Qword);
        FpuStore(in.c);
    } else {
        x86_.Load(Reg::Eax, {Reg::Eax, 0}, WidthOf(in.c));
        Store(in.c);
    }
}

void Templates::StoreThrough(const MachineInstruction& in) {
    Load(Reg::Ecx, in.c);
    if (in.a.kind == Kind::Double) {
        FpuLoad(in.a);
        x86_.FpuStoreAndPop({Reg::Ecx, 0}, Width::Qword);
    } else {
        Load(Reg::Eax, in.a);
        x86_.Store({Reg::Ecx, 0}, Reg::Eax, WidthOf(in.a));
    }
    ForgetAccumulator();
}

// A structure is copied byte by byte; either side may lie behind a pointer. Of two sizes the smaller is copied.
void Templates::CopyStructure(const MachineInstruction& in) {
    const bool from_pointer = in.a.kind == Kind::Pointer;
    const bool to_pointer = in.c.kind == Kind::Pointer;
    from_pointer ? Load(Reg::Esi, in.a) : x86_.Lea(Reg::Esi, in.a.place);
    to_pointer ? Load(Reg::Edi, in.c) : x86_.Lea(Reg::Edi, in.c.place);
    x86_.Mov(Reg::Ecx,
             std::min(from_pointer ? in.a.element_size : in.a.size, to_pointer ? in.c.element_size : in.c.size));
    x86_.CopyBytes();
    ForgetAccumulator();
}

void Templates::TakeResult(const MachineInstruction& in) { IsFloating(in.c) ? FpuStore(in.c) : Store(in.c); }

void Templates::GiveResult(const MachineInstruction& in) { IsFloating(in.c) ? FpuLoad(in.c) : Load(Reg::Eax, in.c); }

// Integers, `Fixed` numbers and pointers

void Templates::Combine(const MachineInstruction& in) {
    Load(Reg::Eax, in.a);
    Apply(AluOf(in.op), in.b);
    StoreBits(in);
}

void Templates::Multiply(const MachineInstruction& in) {
    Load(Reg::Ecx, in.b);
    Load(Reg::Eax, in.a);
    if (in.a.kind == Kind::Fixed) {
        x86_.Do(Unary::WideMultiply, Reg::Ecx);
        x86_.ShiftPairRight(kFixedBits);
        x86_.Do(Alu::Adc, Reg::Eax, 0u);
    } else {
        x86_.Multiply(Reg::Eax, Reg::Ecx);
    }
    Store(in.c);
}

void Templates::Divide(const MachineInstruction& in) {
    Load(Reg::Ecx, in.b);
    Load(Reg::Eax, in.a);
    if (in.a.kind == Kind::Fixed) {
        x86_.Link(x86_.Call(), in.op == Op::Div ? fixed_quotient_ : fixed_remainder_);
    } else {
        // An integer divided by zero faults, as it does in C.
        x86_.SignExtendToEdx();
        x86_.Do(Unary::WideDivide, Reg::Ecx);
        if (in.op == Op::Mod) x86_.Mov(Reg::Eax, Reg::Edx);
    }
    Store(in.c);
}

void Templates::ShiftBits(const MachineInstruction& in) {
    Load(Reg::Ecx, in.b);
    Load(Reg::Eax, in.a);
    if (in.b.kind == Kind::Fixed) x86_.Do(Shift::Right, Reg::Ecx, kFixedBits);
    x86_.ShiftByCl(in.op == Op::Left ? Shift::Left : Shift::Right, Reg::Eax);
    StoreBits(in);
}

void Templates::Logic(const MachineInstruction& in) {
    Load(Reg::Ecx, in.b);
    Load(Reg::Eax, in.a);
    for (Reg reg : {Reg::Eax, Reg::Ecx}) {
        x86_.Test(reg, reg);
        x86_.Set(Condition::NotEqual, reg);
    }
    x86_.Do(AluOf(in.op), Reg::Eax, Reg::Ecx);
    Store(in.c);
}

void Templates::Compare(const MachineInstruction& in) {
    Load(Reg::Eax, in.a);
    if (in.a.kind == Kind::Fixed && in.b.kind == Kind::Long) {
        Load(Reg::Ecx, in.b);
        x86_.Do(Shift::Left, Reg::Ecx, kFixedBits);
        x86_.Do(Alu::Cmp, Reg::Eax, Reg::Ecx);
    } else {
        Apply(Alu::Cmp, in.b);
    }
    x86_.Set(ConditionOf(in.op), Reg::Eax);
    Store(in.c);
}

void Templates::Invert(const MachineInstruction& in) {
    Load(Reg::Eax, in.a);
    if (in.op == Op::Not) {
        x86_.Test(Reg::Eax, Reg::Eax);
        x86_.Set(Condition::Equal, Reg::Eax);
        Store(in.c);
    } else {
        x86_.Do(in.op == Op::Neg ? Unary::Neg : Unary::Not, Reg::Eax);
        StoreBits(in);
    }
}

void Templates::Step(const MachineInstruction& in) {
    Load(Reg::Eax, in.c);
    x86_.Do(AluOf(in.op), Reg::Eax, in.c.kind == Kind::Fixed ? kFixedOne : Stride(in.c));
    Store(in.c);
}

void Templates::Index(const MachineInstruction& in) {
    const bool pointer_first = in.a.kind == Kind::Pointer;
    const Value& pointer = pointer_first ? in.a : in.b;
    const Value& index = pointer_first ? in.b : in.a;

    if (index.immediate) {
        x86_.Mov(Reg::Ecx, *index.immediate * Stride(in.c));
    } else {
        Load(Reg::Ecx, index);
        x86_.Mov(Reg::Edx, Stride(in.c));
        x86_.Multiply(Reg::Ecx, Reg::Edx);
    }
    Load(Reg::Eax, pointer);
    x86_.Do(AluOf(in.op), Reg::Eax, Reg::Ecx);
    Store(in.c);
}

// Floating numbers

void Templates::FloatArithmetic(const MachineInstruction& in) {
    const Fpu op = in.op == Op::Add ? Fpu::Add : in.op == Op::Sub ? Fpu::Sub : in.op == Op::Mul ? Fpu::Mul : Fpu::Div;
    FpuLoad(in.a);
    x86_.Do(op, in.b.place, WidthOf(in.b));
    FpuStore(in.c);
}

void Templates::FloatCompare(const MachineInstruction& in) {
    const bool tests_less = in.op != Op::Eq && in.op != Op::Ne;
    const bool tests_equal = in.op != Op::Lt && in.op != Op::Ge;
    const bool holds_when_set = in.op == Op::Lt || in.op == Op::Le || in.op == Op::Eq;

    FpuLoad(in.a);
    x86_.Do(Fpu::CompareAndPop, in.b.place, WidthOf(in.b));
    x86_.FpuStatusToAx();
    x86_.TestAh((tests_less ? kFpuLess : 0) | (tests_equal ? kFpuEqual : 0));
    x86_.Set(holds_when_set ? Condition::NotEqual : Condition::Equal, Reg::Eax);
    Store(in.c);
}

// As in C, a number is false only when it equals zero; not-a-number is true.
void Templates::FloatTestZero(const Value& value) {
    FpuLoad(value);
    x86_.FpuTestAndPop();
    x86_.FpuStatusToAx();
    ForgetAccumulator();
    x86_.AndAh(kFpuLess | kFpuUnordered | kFpuEqual);
    x86_.CompareAh(kFpuEqual);
}

void Templates::FloatNot(const MachineInstruction& in) {
    FloatTestZero(in.a);
    x86_.Set(Condition::Equal, Reg::Eax);
    Store(in.c);
}

void Templates::FloatLogic(const MachineInstruction& in) {
    FloatTestZero(in.b);
    x86_.Set(Condition::NotEqual, Reg::Ecx);
    FloatTestZero(in.a);
    x86_.Set(Condition::NotEqual, Reg::Eax);
    x86_.Do(AluOf(in.op), Reg::Eax, Reg::Ecx);
    Store(in.c);
}

void Templates::FloatNegate(const MachineInstruction& in) {
    FpuLoad(in.a);
    x86_.FpuNegate();
    FpuStore(in.c);
}

void Templates::FloatStep(const MachineInstruction& in) {
    FpuLoad(in.c);
    x86_.Do(in.op == Op::Inc ? Fpu::Add : Fpu::Sub, one_, Width::Dword);
    FpuStore(in.c);
}

// Pieces

void Templates::Load(Reg reg, const Value& value) {
    if (WidthOf(value) == Width::Dword && accumulator_ == value.place) {
        if (reg != Reg::Eax) x86_.Mov(reg, Reg::Eax);
        return;
    }
    if (reg == Reg::Eax) ForgetAccumulator();
    if (value.immediate) return x86_.Mov(reg, *value.immediate);
    x86_.Load(reg, value.place, WidthOf(value));
}

void Templates::Apply(Alu op, const Value& value) {
    if (value.immediate) return x86_.Do(op, Reg::Eax, *value.immediate);
    x86_.Do(op, Reg::Eax, value.place);
}

void Templates::Store(const Value& value) {
    x86_.Store(value.place, Reg::Eax, WidthOf(value));
    accumulator_ = WidthOf(value) == Width::Dword ? std::optional(value.place) : std::nullopt;
}

void Templates::StoreBits(const MachineInstruction& in) {
    if (in.a.kind == Kind::Fixed && in.c.kind == Kind::Long) x86_.Do(Shift::Right, Reg::Eax, kFixedBits);
    Store(in.c);
}

void Templates::FpuLoad(const Value& value) { x86_.FpuLoad(value.place, WidthOf(value)); }

void Templates::FpuStore(const Value& value) {
    x86_.FpuStoreAndPop(value.place, WidthOf(value));
    ForgetAccumulator();
}

Mem Templates::EmitFloat(float value, uint32_t code_base) {
    const Mem place = {Reg::Ebx, code_base + x86_.position()};
    x86_.Dword(std::bit_cast<uint32_t>(value));
    return place;
}

void Templates::TruncateToQword() {
    x86_.FpuStoreControl(kSavedControl);
    x86_.Load(Reg::Eax, kSavedControl, Width::Word);
    x86_.Do(Alu::Or, Reg::Eax, kFpuRoundTowardZero);
    x86_.Store(kTruncatingControl, Reg::Eax);
    x86_.FpuLoadControl(kTruncatingControl);
    x86_.FpuStoreIntegerAndPop(kTruncated, Width::Qword);
    x86_.FpuLoadControl(kSavedControl);
}

// Pops the x87 stack into EAX, rounding toward zero. It goes through 64 bits so that large values wrap.
uint32_t Templates::EmitTruncation() {
    const uint32_t start = x86_.position();
    x86_.Do(Alu::Sub, Reg::Esp, kTruncationScratch);
    TruncateToQword();
    x86_.Load(Reg::Eax, kTruncated);
    x86_.Do(Alu::Add, Reg::Esp, kTruncationScratch);
    x86_.Return();
    return start;
}

// Pops the x87 stack, a `Fixed` already scaled by 1024, into EAX, rounding toward zero, as the engine turns a number
// into a `var`: beyond the range it is the nearest end of it, and NaN gives 0. The 64-bit result fits when its high
// half is the sign of its low half; one that does not, or that the x87 could not convert, takes the side of the sign
// that the examination found.
uint32_t Templates::EmitFixedTruncation() {
    constexpr uint8_t kSignBit = 31;
    constexpr uint32_t kLargest = 0x7FFFFFFF;

    const uint32_t start = x86_.position();
    x86_.Do(Alu::Sub, Reg::Esp, kTruncationScratch);
    x86_.FpuExamine();
    x86_.FpuStatusToAx();
    x86_.Mov(Reg::Ecx, Reg::Eax);
    x86_.AndAh(kFpuLess | kFpuUnordered | kFpuEqual);
    x86_.CompareAh(kFpuLess);  // the class of NaN
    const uint32_t not_a_number = x86_.Jump(Condition::Equal);

    TruncateToQword();
    x86_.Load(Reg::Eax, kTruncated);
    x86_.Load(Reg::Edx, kTruncatedHigh);
    x86_.Mov(Reg::Esi, Reg::Eax);
    x86_.Do(Shift::Right, Reg::Esi, kSignBit);
    x86_.Do(Alu::Cmp, Reg::Esi, Reg::Edx);
    const uint32_t fits = x86_.Jump(Condition::Equal);
    x86_.Mov(Reg::Eax, Reg::Ecx);
    x86_.Do(Shift::Left, Reg::Eax, kSignBit - kFpuNegativeBit);
    x86_.Do(Shift::Right, Reg::Eax, kSignBit);
    x86_.Mov(Reg::Edx, kLargest);
    x86_.Do(Alu::Sub, Reg::Edx, Reg::Eax);  // the largest number, or one more: the smallest
    x86_.Mov(Reg::Eax, Reg::Edx);
    const uint32_t saturated = x86_.Jump();

    x86_.Link(not_a_number, x86_.position());
    x86_.FpuTestAndPop();
    x86_.Mov(Reg::Eax, 0u);
    x86_.Link(fits, x86_.position());
    x86_.Link(saturated, x86_.position());
    x86_.Do(Alu::Add, Reg::Esp, kTruncationScratch);
    x86_.Return();
    return start;
}

// Divides the `Fixed` in EAX by the one in ECX into EAX, truncating toward zero. A quotient beyond the range, a
// division by zero among them, gives the largest number of its sign instead of a fault, and 0 / 0 gives 0. The
// quotient fits exactly when |a| / 2^21 < |b|, so that test decides without a 64-bit comparison.
uint32_t Templates::EmitFixedQuotient() {
    constexpr uint8_t kSignBit = 31;
    constexpr uint8_t kFitShift = 31 - kFixedBits;
    constexpr uint32_t kLargest = 0x7FFFFFFF;

    const uint32_t start = x86_.position();
    for (auto [from, to] : {std::pair{Reg::Eax, Reg::Esi}, std::pair{Reg::Ecx, Reg::Edi}}) {
        x86_.Mov(Reg::Edx, from);
        x86_.Do(Shift::Right, Reg::Edx, kSignBit);
        x86_.Mov(to, from);
        x86_.Do(Alu::Xor, to, Reg::Edx);
        x86_.Do(Alu::Sub, to, Reg::Edx);
    }
    x86_.Do(Shift::UnsignedRight, Reg::Esi, kFitShift);
    x86_.Do(Alu::Cmp, Reg::Esi, Reg::Edi);
    const uint32_t saturates = x86_.Jump(Condition::AboveOrEqual);
    x86_.Mov(Reg::Edx, Reg::Eax);
    x86_.Do(Shift::Right, Reg::Edx, 32 - kFixedBits);
    x86_.Do(Shift::Left, Reg::Eax, kFixedBits);
    x86_.Do(Unary::WideDivide, Reg::Ecx);
    x86_.Return();

    // The sign of the quotient is that of a ^ b, and a divisor of 0 leaves the dividend's.
    x86_.Link(saturates, x86_.position());
    x86_.Test(Reg::Eax, Reg::Eax);
    const uint32_t zero = x86_.Jump(Condition::Equal);
    x86_.Do(Alu::Xor, Reg::Eax, Reg::Ecx);
    x86_.Do(Shift::Right, Reg::Eax, kSignBit);
    x86_.Do(Alu::Xor, Reg::Eax, kLargest);
    x86_.Link(zero, x86_.position());
    x86_.Return();
    return start;
}

// The remainder of the `Fixed` in EAX by the one in ECX into EAX, with the sign of the dividend. By 0 it is 0; by -1
// (the smallest step below zero) it is 0 as well, which the processor would refuse for the smallest dividend.
uint32_t Templates::EmitFixedRemainder() {
    const uint32_t start = x86_.position();
    x86_.Mov(Reg::Edx, Reg::Ecx);
    x86_.Do(Alu::Add, Reg::Edx, 1u);
    x86_.Do(Alu::Cmp, Reg::Edx, 2u);
    const uint32_t nothing_left = x86_.Jump(Condition::Below);
    x86_.SignExtendToEdx();
    x86_.Do(Unary::WideDivide, Reg::Ecx);
    x86_.Mov(Reg::Eax, Reg::Edx);
    x86_.Return();
    x86_.Link(nothing_left, x86_.position());
    x86_.Do(Alu::Xor, Reg::Eax, Reg::Eax);
    x86_.Return();
    return start;
}

}  // namespace tesmar::quill
