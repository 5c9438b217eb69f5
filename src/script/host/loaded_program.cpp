// Answers the engine's questions about the compiled program.
#include "script/host/loaded_program.h"

#include <algorithm>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "script/host/native_tasks.h"

namespace tesmar {
namespace {

LoadedProgram* loaded = nullptr;
// Compiled code writes here directly. The value may be any address inside a function, not just its
// start, so readers look it up in the module instead of comparing it.
const void* current_function = nullptr;

// One level of pointer or array is taken off first, so `var`, `var*` and an array of `var` all
// give `kVar`. `Describe` reports the pointer separately.
CompiledType TypeCode(quill::Type type) {
    switch ((type.IsPointer() || type.IsArray() ? type.Element() : type).kind()) {
        case quill::Kind::Char: return CompiledType::kChar;
        case quill::Kind::Short: return CompiledType::kShort;
        case quill::Kind::Fixed: return CompiledType::kVar;
        case quill::Kind::Long: return CompiledType::kLong;
        case quill::Kind::Float: return CompiledType::kFloat;
        case quill::Kind::Double: return CompiledType::kDouble;
        default: return CompiledType::kOther;
    }
}

}  // namespace

LoadedProgram* Quill_Program() { return loaded; }

// The object hands out its own address, so it must stay where it was built. It can be neither
// copied nor moved, and its owner constructs it in place.
LoadedProgram::LoadedProgram(std::unique_ptr<quill::Module> module, std::string file, std::string source)
    : module_(std::move(module)), file_(std::move(file)), source_(std::move(source)) {
    loaded = this;
    current_function = nullptr;
    Script_SetProgram(this);
}

// The body runs before the members are destroyed, so nobody can reach the program through these
// pointers while its module goes away.
LoadedProgram::~LoadedProgram() {
    loaded = nullptr;
    Script_SetProgram(nullptr);
}

uint32_t LoadedProgram::CurrentFunctionWord() { return reinterpret_cast<uintptr_t>(&current_function); }

const char* LoadedProgram::CurrentFunctionName(const char* otherwise) const {
    const quill::ModuleFunction* function = module_->FindFunctionByAddress(current_function);
    return function ? function->name : otherwise;
}

// Gives the start of the function, whatever address inside it was recorded, and null when the
// recorded address lies in no function, as before the first call.
void* LoadedProgram::CurrentFunction() const {
    const quill::ModuleFunction* function = module_->FindFunctionByAddress(current_function);
    return function ? function->start : nullptr;
}

void LoadedProgram::SetCurrentFunction(void* function) { current_function = function; }

// "Quill" stands in when the crash cannot be tied to a compiled function.
void LoadedProgram::ReportCrash() { Err_Raise(kErrCrash, CurrentFunctionName("Quill")); }

void* LoadedProgram::FindFunction(const char* name) const {
    const quill::ModuleFunction* function = module_->FindFunctionByName(name);
    return function ? function->start : nullptr;
}

std::optional<CompiledFunction> LoadedProgram::FunctionAt(const void* address) const {
    const quill::ModuleFunction* function = module_->FindFunctionByAddress(address);
    if (!function) return std::nullopt;
    return CompiledFunction{function->start, function->name, function->info.frame_bytes};
}

std::optional<CompiledVariable> LoadedProgram::FindVariable(const char* name) const {
    const std::optional<quill::ModuleVariable> variable = module_->SymbolAddress(name);
    if (!variable) return std::nullopt;
    return Describe(*variable);
}

std::optional<CompiledVariable> LoadedProgram::VariableAt(const void* address) const {
    const quill::ModuleVariable* variable = module_->VariableAt(address);
    // The module also finds a variable by an address in its middle. Only its first byte counts
    // here, so the address of a later array element gives nothing.
    if (!variable || variable->address != address) return std::nullopt;
    return Describe(*variable);
}

CompiledVariable LoadedProgram::Describe(const quill::ModuleVariable& variable) const {
    return {variable.address,
            TypeCode(variable.type),
            variable.type.IsPointer(),
            module_->StructureName(variable.type),
            variable.size,
            variable.name};
}

bool LoadedProgram::MaySuspendAt(const void* address) const { return module_->MayResumeAt(address); }

void LoadedProgram::ResumeFrame(void* resume_address, std::span<const std::byte> frame, int32_t) {
    // A saved game supplies tasks too, so only a frame that fits its function is trusted.
    const quill::ModuleFunction* function = module_->FindFunctionByAddress(resume_address);
    if (!function || function->info.frame_bytes != frame.size()) return;
    // The function goes on in its middle, so it is recorded here by its resume address.
    // `ev::result` then becomes the value of the call that suspended it.
    current_function = resume_address;
    Quill_ResumeFrame(resume_address, frame.data(), frame.size(), DataArea(), ev::result);
}

int32_t LoadedProgram::DebugStep(int32_t mode) {
    // Modes outside the range of `StepMode` are drawn to its ends, so 5 acts as 2 and -7 as -1.
    // Without a debugger the call has no effect, but it still returns 1.
    if (module_->debugger()) module_->debugger()->Step(quill::StepMode{std::clamp(mode, -1, 2)});
    return 1;
}

bool LoadedProgram::SetBreakpoint(const char* file, int32_t line, bool set) {
    // The debugger knows the main source by the empty name, so its real name, in any case of
    // letters, is turned into that.
    return module_->debugger() &&
           module_->debugger()->SetBreakpoint(Str_EqualNoCase(file, file_) ? "" : file, line, set);
}

}  // namespace tesmar
