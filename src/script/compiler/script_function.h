// A compiled WDL function: a record that scripts hold by pointer, and a body of one instruction for each statement.
// Conditions and expressions are native code, in one piece of executable memory for each body.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/var.h"
#include "script/text/source_position.h"

namespace tesmar {

inline constexpr int kMaxParameters = 4;
inline constexpr int kMaxLocals = 255;
inline constexpr int kLocalElements = 3;

/// The function whose body is the latest command of `execute`.
inline constexpr char kCommandFunction[] = "console_";

enum class Opcode : uint8_t {
    kExpression,  ///< operand 1, if indirect, is the assignment's target
    kCondition,   ///< goes to the target when the code gives 0
    kJump,
    kReturn,
    kLocal,  ///< local number `mode` gets the operands' constants
    kExit,
    kRequest,  ///< the request `mode`, with a file name and a number
    kScreenshot,
    kMove,
    kEmit,
    kBeep,
    kProcLate,
    kExclusiveEntity,
    kExclusiveGlobal,
    kBreakpoint,
    kBreakpointOn,
};

/// Where an instruction finds an operand.
struct InstructionOperand {
    void* address = nullptr;  ///< null for a constant
    int32_t offset = 0;
    var constant = 0;
    bool indirect = false;  ///< the value lies at `*address` plus `offset`
};

struct Instruction {
    Opcode opcode = Opcode::kReturn;
    bool breakpoint = false;
    uint32_t target = 0;  ///< index of the instruction that a jump goes to
    uint32_t code_offset = 0;
    uint32_t code_size = 0;
    uint32_t mode = 0;
    std::array<InstructionOperand, 3> operands{};
    std::optional<std::string> literal{};  ///< a text written in place of operand 1
    SourcePosition source{};
};

/// Code in executable memory, given back on destruction.
class NativeCode {
public:
    NativeCode() = default;
    /// A copy of `code`; empty when memory has run out.
    explicit NativeCode(std::span<const uint8_t> code);

    std::span<const uint8_t> Bytes() const { return {piece_.get(), piece_ ? piece_.get_deleter().size : 0}; }
    explicit operator bool() const { return piece_ != nullptr; }

    /// Calls the expression at `offset`.
    var Evaluate(uint32_t offset) const { return reinterpret_cast<var (*)()>(piece_.get() + offset)(); }

private:
    struct Release {
        size_t size;
        void operator()(uint8_t* piece) const;
    };
    std::unique_ptr<uint8_t, Release> piece_;
};

struct FunctionBody {
    std::vector<Instruction> instructions;  ///< the last is a return that no statement wrote
    NativeCode code;
    int local_count = 0;
    int active_runs = 0;
};

inline constexpr uint32_t kFunctionLate = 0x2;
inline constexpr uint32_t kFunctionStarter = 0x4;
inline constexpr uint32_t kFunctionDll = 0x20;

struct ScriptFunction {
    int32_t id = 0;
    ScriptFunction* next = nullptr;  ///< the one declared before it
    const char* name = "";
    FunctionBody* body = nullptr;  ///< null while only declared
    void* dll_entry = nullptr;     ///< of a DLL function, once bound
    uint32_t parameter_kinds = 0;  ///< two bits each, as in the script function table
    int32_t parameter_count = 0;
    uint32_t flags = 0;  ///< kFunction...; its tasks take them over
};
static_assert(offsetof(ScriptFunction, id) == 0 && offsetof(ScriptFunction, next) == 4);

/// The newest function, from which `next` leads to all others.
ScriptFunction* Func_First();

/// The record behind a function value, or null for anything that is no WDL function.
ScriptFunction* Func_Record(const void* function);

/// Gives the function a new body, or none. Tasks that wait in the old one are killed; runs of it may finish.
void Func_SetBody(ScriptFunction& function, std::unique_ptr<FunctionBody> body);

/// Frees a body that has been replaced, once its last run has ended.
void Func_ReleaseReplacedBody(const FunctionBody* body);

/// Reports each function that was named but never defined, at the place that named it first.
void Func_ReportEmpty();

/// Fixes `Script_CodeSize` at the present size.
void Func_FreezeCodeSize();

/// Forgets every function. With `still_running`, their memory stays until the next call.
void Func_FreeAll(bool still_running);

}  // namespace tesmar
