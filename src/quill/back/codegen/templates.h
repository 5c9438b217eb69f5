// Instruction selection: the machine code of every operation that neither jumps nor calls. An instruction's form is
// its operation with the kinds of its operands; a table lists the forms that exist, and the language has no others.
//
// Every operand lives in memory. Integers are computed in EAX, with ECX, EDX, ESI and EDI as scratch, and floating
// numbers on the x87 stack, which is empty between instructions.
#pragma once

#include <optional>
#include <unordered_map>

#include "quill/back/codegen/assembler.h"
#include "quill/listing/instruction.h"

namespace tesmar::quill {

/// An operand as the machine sees it.
struct Value {
    Kind kind = Kind::None;
    Mem place;
    std::optional<uint32_t> immediate;  ///< the bits of an integer constant
    uint32_t size = 0;
    uint32_t element_size = 0;  ///< of what a pointer points to
};

struct MachineInstruction {
    Op op = Op::None;
    bool pointer_form = false;
    Value a, b, c;
};

class Templates {
public:
    /// Writes the constants and the routines that the templates share. `code_base` is the distance from the data area
    /// to the code.
    Templates(Assembler& assembler, uint32_t code_base);

    /// Translates an instruction; false if it has no such form.
    bool Emit(const MachineInstruction& instruction);
    /// Sets the zero flag from a condition; false if a value of its kind cannot be one.
    bool EmitTest(const Value& condition);
    /// Pushes an argument; false if a value of its kind cannot be passed.
    bool EmitPush(const Value& argument);

    /// To be called where EAX may not hold what the instruction before left in it: at jump targets and after calls.
    void ForgetAccumulator() { accumulator_.reset(); }

private:
    using Template = void (Templates::*)(const MachineInstruction&);
    static const std::unordered_map<uint32_t, Template>& Forms();

    void Copy(const MachineInstruction& in);
    void Convert(const MachineInstruction& in);
    /// EAX, a 32-bit integer, as a `Fixed` in EAX, held to the range; uses ECX and EDX.
    void FixedFromLong();
    void TakeAddress(const MachineInstruction& in);
    void LoadThrough(const MachineInstruction& in);
    void StoreThrough(const MachineInstruction& in);
    void CopyStructure(const MachineInstruction& in);
    void TakeResult(const MachineInstruction& in);
    void GiveResult(const MachineInstruction& in);

    void Combine(const MachineInstruction& in);
    void Multiply(const MachineInstruction& in);
    void Divide(const MachineInstruction& in);
    void ShiftBits(const MachineInstruction& in);
    void Logic(const MachineInstruction& in);
    void Compare(const MachineInstruction& in);
    void Invert(const MachineInstruction& in);
    void Step(const MachineInstruction& in);
    void Index(const MachineInstruction& in);

    void FloatArithmetic(const MachineInstruction& in);
    void FloatCompare(const MachineInstruction& in);
    void FloatNegate(const MachineInstruction& in);
    void FloatNot(const MachineInstruction& in);
    void FloatLogic(const MachineInstruction& in);
    /// Sets the zero flag when the value equals zero.
    void FloatTestZero(const Value& value);
    void FloatStep(const MachineInstruction& in);

    void Load(Reg reg, const Value& value);
    /// Applies an operation to EAX and a 32-bit value.
    void Apply(Alu op, const Value& value);
    /// Stores EAX.
    void Store(const Value& value);
    /// Stores the outcome of a bit operation: that of `Fixed` operands gives a `Long` its integer part.
    void StoreBits(const MachineInstruction& in);
    void FpuLoad(const Value& value);
    void FpuStore(const Value& value);

    Mem EmitFloat(float value, uint32_t code_base);
    /// Pops the x87 stack into a 64-bit integer at [ESP], rounding toward zero; uses 16 bytes of scratch from ESP on.
    void TruncateToQword();
    uint32_t EmitTruncation();
    uint32_t EmitFixedTruncation();
    uint32_t EmitFixedQuotient();
    uint32_t EmitFixedRemainder();

    Assembler& x86_;
    std::optional<Mem> accumulator_;  ///< the word that EAX is a copy of
    Mem one_, fixed_one_;
    uint32_t truncation_, fixed_truncation_;
    uint32_t fixed_quotient_, fixed_remainder_;
};

}  // namespace tesmar::quill
