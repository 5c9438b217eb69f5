// The module of the running game, with what the engine keeps beside it.
#pragma once

#include <memory>
#include <string>

#include "quill/back/load/module.h"
#include "script/compiled_program.h"

namespace tesmar {

class LoadedProgram final : public CompiledProgram {
public:
    /// `file` is the name of the main source and `source` its text, which a packed program lacks.
    LoadedProgram(std::unique_ptr<quill::Module> module, std::string file, std::string source);
    ~LoadedProgram() override;

    /// The word in which compiled functions record an address of their own.
    static uint32_t CurrentFunctionWord();

    /// The name of the function that runs, or `otherwise`.
    const char* CurrentFunctionName(const char* otherwise) const;

    quill::Module& module() const { return *module_; }
    const std::string& file() const { return file_; }
    const std::string& source() const { return source_; }

    void* FindFunction(const char* name) const override;
    std::optional<CompiledFunction> FunctionAt(const void* address) const override;
    std::optional<CompiledVariable> FindVariable(const char* name) const override;
    std::optional<CompiledVariable> VariableAt(const void* address) const override;
    bool MaySuspendAt(const void* address) const override;
    std::span<std::byte> Code() const override { return std::as_writable_bytes(module_->Code()); }
    std::byte* DataArea() const override { return std::as_writable_bytes(module_->Data()).data(); }
    void* CurrentFunction() const override;
    void SetCurrentFunction(void* function) override;
    void ReportCrash() override;
    void ResumeFrame(void* resume_address, std::span<const std::byte> frame, int32_t resume_offset) override;
    int32_t DebugStep(int32_t mode) override;
    bool SetBreakpoint(const char* file, int32_t line, bool set) override;

private:
    CompiledVariable Describe(const quill::ModuleVariable& variable) const;

    std::unique_ptr<quill::Module> module_;
    std::string file_;
    std::string source_;
};

/// The loaded program, or null. It is the engine's `Script_Program` for as long as it lives.
LoadedProgram* Quill_Program();

inline quill::Module* Quill_Module() { return Quill_Program() ? &Quill_Program()->module() : nullptr; }

}  // namespace tesmar
