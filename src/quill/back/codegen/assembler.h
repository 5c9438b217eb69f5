// The few x86 instructions that compiled Quill consists of, encoded into a growing buffer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tesmar::quill {

enum class Reg : uint8_t { Eax, Ecx, Edx, Ebx, Esp, Ebp, Esi, Edi };

/// `[base + offset]`
struct Mem {
    Reg base = Reg::Ebx;
    uint32_t offset = 0;

    friend bool operator==(Mem, Mem) = default;
};

// The values of these are the processor's own.
enum class Alu : uint8_t { Add = 0, Or = 1, Adc = 2, Sbb = 3, And = 4, Sub = 5, Xor = 6, Cmp = 7 };
enum class Shift : uint8_t { Left = 4, UnsignedRight = 5, Right = 7 };
enum class Unary : uint8_t { Not = 2, Neg = 3, WideMultiply = 5, WideDivide = 7 };
enum class Fpu : uint8_t { Add = 0, Mul = 1, CompareAndPop = 3, Sub = 4, Div = 6 };
enum class Condition : uint8_t {
    Below = 0x2,
    AboveOrEqual = 0x3,
    Equal = 0x4,
    NotEqual = 0x5,
    Less = 0xC,
    GreaterOrEqual = 0xD,
    LessOrEqual = 0xE,
    Greater = 0xF,
};

/// How many bytes an operand in memory has.
enum class Width : uint8_t { Byte = 1, Word = 2, Dword = 4, Qword = 8 };

class Assembler {
public:
    uint32_t position() const { return static_cast<uint32_t>(code_.size()); }
    std::vector<uint8_t> Take() { return std::move(code_); }

    void Bytes(std::initializer_list<uint8_t> bytes) { code_.insert(code_.end(), bytes); }
    void Dword(uint32_t value);

    /// Loads a register; narrow values are extended with zeros.
    void Load(Reg to, Mem from, Width width = Width::Dword);
    void Store(Mem to, Reg from, Width width = Width::Dword);
    void Mov(Reg to, Reg from) { Encode({0x8B}, to, from); }
    void Mov(Reg to, uint32_t value);
    void Lea(Reg to, Mem address) { Encode({0x8D}, to, address); }
    void StoreAbsolute(uint32_t address, Reg from);
    /// Loads a word of the thread's environment block.
    void LoadThreadWord(Reg to, uint32_t offset);

    void Do(Alu op, Reg to, Reg from) { Encode({AluOpcode(op)}, to, from); }
    void Do(Alu op, Reg to, Mem from) { Encode({AluOpcode(op)}, to, from); }
    void Do(Alu op, Reg to, uint32_t value);
    void Do(Unary op, Reg reg) { Encode({0xF7}, op, reg); }
    void Do(Shift op, Reg reg, uint8_t count);
    void ShiftByCl(Shift op, Reg reg) { Encode({0xD3}, op, reg); }
    /// Shifts EDX:EAX right, leaving the low half in EAX and the last bit shifted out in the carry.
    void ShiftPairRight(uint8_t count) { Bytes({0x0F, 0xAC, 0xD0, count}); }
    void Multiply(Reg to, Reg by) { Encode({0x0F, 0xAF}, to, by); }
    void SignExtendToEdx() { Bytes({0x99}); }
    void Test(Reg a, Reg b) { Encode({0x85}, a, b); }
    void TestAh(uint8_t mask) { Bytes({0xF6, 0xC4, mask}); }
    void AndAh(uint8_t mask) { Bytes({0x80, 0xE4, mask}); }
    void CompareAh(uint8_t value) { Bytes({0x80, 0xFC, value}); }
    /// Makes the register, one of EAX to EBX, 1 if the condition holds and 0 if not.
    void Set(Condition condition, Reg reg);
    /// Copies ECX bytes from ESI to EDI.
    void CopyBytes() { Bytes({0xF3, 0xA4}); }
    /// Stores EAX in ECX words from EDI on.
    void FillWords() { Bytes({0xF3, 0xAB}); }

    void Push(Reg reg) { Bytes({Plus(0x50, reg)}); }
    void Push(Mem from) { Encode({0xFF}, 6, from); }
    void Pop(Reg reg) { Bytes({Plus(0x58, reg)}); }

    void FpuLoad(Mem from, Width width) { Encode({FpuMoveOpcode(width)}, 0, from); }
    void FpuStoreAndPop(Mem to, Width width) { Encode({FpuMoveOpcode(width)}, 3, to); }
    void FpuLoadInteger(Mem from) { Encode({0xDB}, 0, from); }
    void FpuStoreIntegerAndPop(Mem to, Width width);
    void Do(Fpu op, Mem with, Width width) {
        Encode({width == Width::Qword ? uint8_t{0xDC} : uint8_t{0xD8}}, op, with);
    }
    void FpuLoadZero() { Bytes({0xD9, 0xEE}); }
    /// Classifies the top into the status word: its sign, and whether it is a number.
    void FpuExamine() { Bytes({0xD9, 0xE5}); }
    void FpuNegate() { Bytes({0xD9, 0xE0}); }
    /// Compares the top with zero, then pops it.
    void FpuTestAndPop() { Bytes({0xD9, 0xE4, 0xDD, 0xD8}); }
    void FpuStatusToAx() { Bytes({0xDF, 0xE0}); }
    void FpuStoreControl(Mem to) { Encode({0xD9}, 7, to); }
    void FpuLoadControl(Mem from) { Encode({0xD9}, 5, from); }

    // These return the place of their 32-bit distance, for `Link`.
    uint32_t Jump() { return Branch({0xE9}); }
    uint32_t Jump(Condition condition) { return Branch({0x0F, Plus(0x80, condition)}); }
    uint32_t Call() { return Branch({0xE8}); }
    /// Makes the branch with this distance field lead to a position of the code.
    void Link(uint32_t distance, uint32_t target);

    /// A two-byte jump to a position at most 126 bytes back.
    void ShortJumpBack(uint32_t target) { Bytes({0xEB, static_cast<uint8_t>(target - position() - 2)}); }
    void Call(Mem target) { Encode({0xFF}, 2, target); }
    void Return(uint16_t argument_bytes = 0);
    void RaiseFault() { Bytes({0x0F, 0x0B}); }

private:
    template <typename Number>
    static uint8_t Plus(uint8_t opcode, Number number) {
        return static_cast<uint8_t>(opcode + static_cast<uint8_t>(number));
    }
    static uint8_t AluOpcode(Alu op) { return static_cast<uint8_t>(static_cast<uint8_t>(op) * 8 + 3); }
    static uint8_t FpuMoveOpcode(Width width) { return width == Width::Qword ? 0xDD : 0xD9; }

    /// An opcode and its ModR/M byte, whose middle field is a register or extends the opcode.
    template <typename Field, typename Place>
    void Encode(std::initializer_list<uint8_t> opcode, Field field, Place place) {
        Bytes(opcode);
        ModRm(static_cast<uint8_t>(field), place);
    }
    void ModRm(uint8_t field, Reg reg);
    void ModRm(uint8_t field, Mem memory);
    uint32_t Branch(std::initializer_list<uint8_t> opcode);

    std::vector<uint8_t> code_;
};

}  // namespace tesmar::quill
