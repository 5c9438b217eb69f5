// The few 32-bit x86 instructions that compiled expressions are made of, by name. The code is position independent:
// jumps are relative and calls go through a register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tesmar::x86 {

/// The registers that a cdecl callee may change, and the stack pointer, by their encodings.
enum Register : uint8_t { eax = 0, ecx = 1, edx = 2, esp = 4 };

/// The values are the opcode extensions.
enum class Alu : uint8_t { kAdd = 0, kOr = 1, kAdc = 2, kAnd = 4, kSub = 5, kXor = 6, kCmp = 7 };
enum class Unary : uint8_t { kNot = 2, kNeg = 3, kImul = 5 };
enum class Shift : uint8_t { kShl = 4, kShr = 5, kSar = 7 };

/// The values are the condition codes.
enum class Condition : uint8_t {
    kBelow = 0x2,
    kAboveOrEqual = 0x3,
    kEqual = 0x4,
    kNotEqual = 0x5,
    kLess = 0xC,
    kGreaterOrEqual = 0xD,
    kLessOrEqual = 0xE,
    kGreater = 0xF,
};

class Emitter {
public:
    /// Appends to `code`.
    explicit Emitter(std::vector<uint8_t>& code) : code_(code) {}

    void Mov(Register to, Register from) { Bytes({0x89, Direct(from, to)}); }
    void MovImmediate(Register to, int32_t value) { Bytes({Plus(0xB8, to)}), Word(value); }
    /// to = [address]
    void LoadAbsolute(Register to, int32_t address) { Bytes({0x8B, Absolute(to)}), Word(address); }
    /// to = [base]
    void Load(Register to, Register base) { Bytes({0x8B, Indirect(to, base)}); }
    /// [base] = from
    void Store(Register base, Register from) { Bytes({0x89, Indirect(from, base)}); }
    void Push(Register from) { Bytes({Plus(0x50, from)}); }
    void PushImmediate(int32_t value) { Bytes({0x68}), Word(value); }
    void Pop(Register to) { Bytes({Plus(0x58, to)}); }

    void Op(Alu op, Register to, Register from) { Bytes({Plus(0x01, Code(op) * 8), Direct(from, to)}); }
    void OpImmediate(Alu op, Register to, int32_t value) { Bytes({0x81, Direct(Code(op), to)}), Word(value); }
    /// [base] = [base] op value
    void OpMemory(Alu op, Register base, int32_t value) { Bytes({0x81, Indirect(Code(op), base)}), Word(value); }
    /// Multiplication and division work on edx:eax.
    void Op(Unary op, Register operand) { Bytes({0xF7, Direct(Code(op), operand)}); }
    void Op(Shift op, Register operand, uint8_t count) { Bytes({0xC1, Direct(Code(op), operand), count}); }
    void OpByCl(Shift op, Register operand) { Bytes({0xD3, Direct(Code(op), operand)}); }
    /// Shifts high:low right, into `low`.
    void Shrd(Register low, Register high, uint8_t count) { Bytes({0x0F, 0xAC, Direct(high, low), count}); }
    void Test(Register operand) { Bytes({0x85, Direct(operand, operand)}); }
    /// to = 1 if the condition holds, else 0
    void Set(Condition condition, Register to) {
        Bytes({0x0F, Plus(0x90, Code(condition)), Direct(0, to), 0x0F, 0xB6, Direct(to, to)});
    }

    void Call(Register target) { Bytes({0xFF, Direct(2, target)}); }
    void Ret() { Bytes({0xC3}); }

    /// Emits `body`, at most 127 bytes, behind a jump that passes over it when the condition holds.
    template <typename Body>
    void Unless(Condition condition, Body body) {
        Bytes({Plus(0x70, Code(condition)), 0});
        const size_t start = code_.size();
        body();
        code_[start - 1] = static_cast<uint8_t>(code_.size() - start);
    }

private:
    template <typename Enum>
    static int Code(Enum value) {
        return static_cast<int>(value);
    }
    static uint8_t Plus(int opcode, int addend) { return static_cast<uint8_t>(opcode + addend); }

    // The three forms of the ModRM byte in use.
    static uint8_t Direct(int reg, Register rm) { return Plus(0xC0, reg << 3 | rm); }
    static uint8_t Indirect(int reg, Register base) { return Plus(0x00, reg << 3 | base); }
    static uint8_t Absolute(int reg) { return Plus(0x05, reg << 3); }

    void Bytes(std::initializer_list<uint8_t> bytes) { code_.insert(code_.end(), bytes); }
    void Word(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) code_.push_back(static_cast<uint8_t>(value >> shift));
    }

    std::vector<uint8_t>& code_;
};

}  // namespace tesmar::x86
