// The code generator: one pass over the listing, then the jumps are linked.
//
// Compiled code is position independent. EBX holds the address of the data area, which each function finds from its
// own address. A function saves EBP, EBX, ESI and EDI, reserves its frame, and copies its arguments to the frame's
// bottom, where EBP points. Between calls ESP equals EBP, so the frame is the whole state of a running function: that
// is what lets `wait` carry it away and bring it back somewhere else.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "quill/back/codegen/templates.h"
#include "quill/back/debug/debug_info.h"
#include "quill/back/layout/symbol_map.h"

namespace tesmar::quill {

/// The last bytes of every function are its suspension exit: a jump there, with the function's EBP, returns 0 from it
/// in its own result type and calling convention.
constexpr uint32_t kSuspensionExitSize = 4;

struct CodeOptions {
    bool debug_info = false;
    /// The address of a word in which functions record an address of their own while they run; 0 for none. Code that
    /// has one cannot be moved to another process.
    uint32_t current_function_word = 0;
    /// Called now and then in a long program; returning false gives up the translation.
    std::function<bool()> progress = {};
};

struct CompiledFunction {
    uint32_t start = 0;
    uint32_t length = 0;
    Frame frame;
};

struct MachineCode {
    std::vector<uint8_t> bytes;
    std::unordered_map<SymbolId, CompiledFunction> functions;
    std::optional<uint32_t> entry;  ///< where `WinMain` starts, or else `main`
    DebugInfo debug;                ///< empty unless asked for
    /// Right behind each call that leaves the program's own functions, through a slot or a pointer, in code order:
    /// the only places where a call can have suspended a function, and so where a saved one may go on.
    std::vector<uint32_t> resume_points;
};

struct BuildError {
    SourcePosition position;
    std::string message;  ///< empty if the translation was given up
};

class CMachineCode {
public:
    /// `map` has its data area laid out; the code will lie `code_base` bytes after the start of that area.
    CMachineCode(const Listing& listing, CMachineSymbolMap& map, uint32_t code_base, const CodeOptions& options);

    /// Translates the whole listing. Nothing after an error, which `error` then describes.
    std::optional<MachineCode> ReadListing();
    const BuildError& error() const { return error_; }

private:
    struct Branch {
        uint32_t distance;  ///< where its distance field is
        uint32_t line;
    };

    bool EmitLine(uint32_t line);
    bool BeginFunction(uint32_t line);
    bool EndFunction(const Instruction& instruction);
    bool EmitJump(const Instruction& instruction);
    bool EmitCall(const Instruction& instruction);

    void EmitStackCheck(uint32_t frame_bytes);
    void EmitReserve(uint32_t frame_bytes);
    void EmitArgumentCopy(const Frame& frame);
    void EmitRecordCurrentFunction();
    void EmitDebugSlot(uint32_t line);

    Value ValueOf(Operand operand) const;
    bool IsTarget(Operand operand) const { return operand.IsLine() && operand.line() <= listing_.code.size(); }
    /// The form of an instruction in messages, such as "ADD:LONG:LONG:LONG".
    std::string FormText(const Instruction& instruction) const;
    bool ReportError(const Instruction& instruction, const std::string& text);

    const Listing& listing_;
    CMachineSymbolMap& map_;
    const uint32_t code_base_;
    const CodeOptions options_;
    Assembler x86_;
    Templates templates_;
    uint32_t stack_fault_ = 0;

    MachineCode result_;
    BuildError error_;
    std::vector<Branch> branches_;
    bool has_win_main_ = false;
    size_t next_function_ = 0;
    uint32_t function_line_ = 0;  ///< of the open function's BeginFunction; 0 outside
    CompiledFunction function_;
};

}  // namespace tesmar::quill
