// Encodings that take more than a line.
#include "quill/back/codegen/assembler.h"

#include <cstring>

namespace tesmar::quill {
namespace {

constexpr uint8_t kModeByteOffset = 0x40;
constexpr uint8_t kModeDwordOffset = 0x80;
constexpr uint8_t kModeRegister = 0xC0;
constexpr uint8_t kAbsoluteAddress = 0x05;
constexpr uint8_t kSibEspAlone = 0x24;

bool FitsInSignedByte(uint32_t value) { return value + 128 < 256; }

uint8_t ModRmByte(uint8_t mode, uint8_t field, Reg reg) {
    return static_cast<uint8_t>(mode | field << 3 | static_cast<uint8_t>(reg));
}

uint8_t AbsoluteModRm(Reg reg) { return static_cast<uint8_t>(static_cast<uint8_t>(reg) << 3 | kAbsoluteAddress); }

}  // namespace

void Assembler::Dword(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) code_.push_back(static_cast<uint8_t>(value >> shift));
}

void Assembler::Load(Reg to, Mem from, Width width) {
    if (width == Width::Byte) return Encode({0x0F, 0xB6}, to, from);
    if (width == Width::Word) return Encode({0x0F, 0xB7}, to, from);
    Encode({0x8B}, to, from);
}

void Assembler::Store(Mem to, Reg from, Width width) {
    if (width == Width::Byte) return Encode({0x88}, from, to);
    if (width == Width::Word) return Encode({0x66, 0x89}, from, to);
    Encode({0x89}, from, to);
}

void Assembler::Mov(Reg to, uint32_t value) {
    Bytes({Plus(0xB8, to)});
    Dword(value);
}

void Assembler::StoreAbsolute(uint32_t address, Reg from) {
    Bytes({0x89, AbsoluteModRm(from)});
    Dword(address);
}

void Assembler::LoadThreadWord(Reg to, uint32_t offset) {
    Bytes({0x64, 0x8B, AbsoluteModRm(to)});
    Dword(offset);
}

void Assembler::Do(Alu op, Reg to, uint32_t value) {
    if (FitsInSignedByte(value)) {
        Encode({0x83}, op, to);
        Bytes({static_cast<uint8_t>(value)});
    } else {
        Encode({0x81}, op, to);
        Dword(value);
    }
}

void Assembler::Do(Shift op, Reg reg, uint8_t count) {
    Encode({0xC1}, op, reg);
    Bytes({count});
}

void Assembler::Set(Condition condition, Reg reg) {
    Encode({0x0F, Plus(0x90, condition)}, 0, reg);
    Encode({0x0F, 0xB6}, reg, reg);
}

void Assembler::FpuStoreIntegerAndPop(Mem to, Width width) {
    if (width == Width::Qword) return Encode({0xDF}, 7, to);
    Encode({0xDB}, 3, to);
}

void Assembler::Link(uint32_t distance, uint32_t target) {
    const uint32_t relative = target - (distance + 4);
    std::memcpy(&code_[distance], &relative, sizeof relative);
}

void Assembler::Return(uint16_t argument_bytes) {
    if (argument_bytes == 0) return Bytes({0xC3});
    Bytes({0xC2, static_cast<uint8_t>(argument_bytes), static_cast<uint8_t>(argument_bytes >> 8)});
}

void Assembler::ModRm(uint8_t field, Reg reg) { Bytes({ModRmByte(kModeRegister, field, reg)}); }

void Assembler::ModRm(uint8_t field, Mem memory) {
    const bool near = FitsInSignedByte(memory.offset);
    Bytes({ModRmByte(near ? kModeByteOffset : kModeDwordOffset, field, memory.base)});
    if (memory.base == Reg::Esp) Bytes({kSibEspAlone});
    if (near) return Bytes({static_cast<uint8_t>(memory.offset)});
    Dword(memory.offset);
}

uint32_t Assembler::Branch(std::initializer_list<uint8_t> opcode) {
    Bytes(opcode);
    Dword(0);
    return position() - 4;
}

}  // namespace tesmar::quill
