// The chain of script calls: see activation.h.
#include "script/run/activation.h"

#include <unordered_map>

#include "core/diag/errors.h"
#include "platform/stack.h"
#include "script/compiled_program.h"
#include "script/function.h"

namespace tesmar {
namespace {

// Enough for the deepest engine function, and for a message box.
constexpr size_t kStackReserve = 256 * 1024;

/// The outermost call of the innermost function that is under way more than once; null when none is.
Activation* StartOfRecursion() {
    std::unordered_map<const void*, Activation*> outermost;
    for (Activation* call = current_activation; call; call = call->caller) outermost[call->function] = call;
    for (Activation* call = current_activation; call; call = call->caller) {
        if (outermost[call->function] != call) return outermost[call->function];
    }
    return nullptr;
}

}  // namespace

// Ending only the innermost run would let a function that calls itself twice overflow again and again, for ever.
bool Activation_HasRoom() {
    if (StackBytesLeft() >= kStackReserve) return true;
    const Activation* start = StartOfRecursion();
    if (!start) return true;
    if (current_activation->ended) return false;
    for (Activation* call = current_activation; call != start->caller; call = call->caller) call->ended = true;
    Activation_ReportCrash();
    return false;
}

void Activation_ReportCrash() {
    CompiledProgram* program = Script_Program();
    if (program && !Func_IsWdl(current_activation->function)) return program->ReportCrash();
    Err_RaiseInScript(kErrCrash);
}

void Activation_EndAll() {
    for (Activation* call = current_activation; call; call = call->caller) call->ended = true;
}

}  // namespace tesmar
