// The loaded Quill program as the rest of the engine sees it. The compiler host implements this and installs it with
// `Script_SetProgram`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/var.h"

namespace tesmar {

/// Base type of a compiled global.
enum class CompiledType : int32_t { kOther, kChar, kShort, kVar, kLong, kFloat, kDouble };

struct CompiledVariable {
    void* address;
    CompiledType type;  ///< for a pointer, of its target; STRING and other structures are kOther
    bool is_pointer;
    const char* type_name;  ///< such as "VECTOR"; never null
    uint32_t size;          ///< in bytes
    const char* name = "";

    /// The variable's address, or for a pointer the address it holds.
    void* Target() const { return is_pointer ? *static_cast<void**>(address) : address; }
};

struct CompiledFunction {
    void* start;
    const char* name;
    uint32_t frame_size;  ///< bytes that a `wait` saves
};

class CompiledProgram {
public:
    virtual ~CompiledProgram() = default;

    /// The start of the function of that name, or null.
    virtual void* FindFunction(const char* name) const = 0;

    /// The function whose code contains `address`.
    virtual std::optional<CompiledFunction> FunctionAt(const void* address) const = 0;

    /// The global of that name; members may follow after "." or "->".
    virtual std::optional<CompiledVariable> FindVariable(const char* name) const = 0;

    /// The global that lies at `address`.
    virtual std::optional<CompiledVariable> VariableAt(const void* address) const = 0;

    /// Whether a suspended function can go on at `address`: whether it lies right behind one of the calls that can
    /// suspend it. A program that cannot tell where those lie says no.
    virtual bool MaySuspendAt(const void* address) const = 0;

    /// The loaded code; function handles and saved tasks are offsets into it.
    virtual std::span<std::byte> Code() const = 0;

    /// The data area, from which the resume offset of a task counts.
    virtual std::byte* DataArea() const = 0;

    /// The function that runs, as the compiled code itself or `SetCurrentFunction` last recorded it; null for none.
    virtual void* CurrentFunction() const = 0;
    virtual void SetCurrentFunction(void* function) = 0;

    /// Raises error 1513 for the current function.
    virtual void ReportCrash() = 0;

    /// Puts a saved frame back on the stack and continues its function. The caller guards against faults.
    virtual void ResumeFrame(void* resume_address, std::span<const std::byte> frame, int32_t resume_offset) = 0;

    /// The debugger's step command: -1 drops the breakpoints, 0 runs on, 1 and 2 step.
    virtual int32_t DebugStep(int32_t mode) = 0;

    /// Sets or clears a breakpoint; an empty file name is the main script. False when there is no such line.
    virtual bool SetBreakpoint(const char* file, int32_t line, bool set) = 0;
};

/// Installs the loaded program, which stays the caller's; null when it is freed.
void Script_SetProgram(CompiledProgram* loaded);

/// The loaded program, or null.
CompiledProgram* Script_Program();

}  // namespace tesmar
