// The chain of script calls under way, innermost first. Each link lives on the stack of the C++ function that makes
// the call, and each call runs under a fault guard of its own, so a crash unwinds exactly one link.
#pragma once

#include "base/var.h"
#include "platform/fault_guard.h"
#include "script/compiler/script_function.h"
#include "script/run/kept_entities.h"

namespace tesmar {

struct Activation {
    void* function;
    FunctionBody* body = nullptr;       ///< null for compiled code and plugin functions
    const Instruction* node = nullptr;  ///< being executed
    Activation* caller = nullptr;
    bool ended = false;  ///< a WDL run stops behind its current instruction
    /// An event raised inside it has loaded a game, whose tasks replace those of its own game: it runs on to its end
    /// or its next wait, which is its end too.
    bool superseded = false;
};

/// The innermost call, or null.
inline Activation* current_activation = nullptr;

/// The call inside which the engine raised the innermost event under way (null when none raised it), while
/// `in_engine_event`.
inline Activation* event_raiser = nullptr;
inline bool in_engine_event = false;

/// Whether the stack can take another call. If not, raises 1513 and ends the runs that make up the recursion.
bool Activation_HasRoom();

/// Raises 1513 for the innermost call.
void Activation_ReportCrash();

/// Ends every WDL run under way.
void Activation_EndAll();

/// Runs `call` as the innermost call, unless the stack is used up; a processor fault in it is error 1513.
template <typename Call>
void Activation_Run(Activation& activation, Call&& call) {
    activation.caller = current_activation;
    if (activation.caller && !Activation_HasRoom()) return;
    current_activation = &activation;
    KeptEntities* const kept = KeptEntities::innermost;
    if (RunGuarded(call)) {
        current_activation = &activation;
        KeptEntities::innermost = kept;
        Activation_ReportCrash();
    }
    current_activation = activation.caller;
}

}  // namespace tesmar
