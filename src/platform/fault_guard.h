// Runs code that may crash (scripts, plugins) and carries on if it does.
//
// The guard is a handler frame on fs:[0]. On a processor fault it abandons the guarded call and returns with the stack,
// the saved registers and the floating-point state as they were. No destructor of the abandoned frames runs, so what
// must be put right after a fault belongs to the caller. Guards nest; a stack overflow cannot be relied on to be
// caught.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

namespace tesmar {

struct Fault {
    uint32_t code;        ///< The system's exception code. Emulators report other codes than processors do.
    const void* address;  ///< The instruction that faulted.
};

/// Calls `function(context)`; gives 1 and fills `fault` if it crashed, else 0.
extern "C" int FaultGuard_Call(void (*function)(void*), void* context, Fault* fault);

/// Calls `body()`, and gives the fault if it crashed.
template <typename Body>
std::optional<Fault> RunGuarded(Body&& body) {
    auto call = [&body] { body(); };
    Fault fault;
    if (FaultGuard_Call([](void* context) { (*static_cast<decltype(call)*>(context))(); }, &call, &fault)) return fault;
    return std::nullopt;
}

}  // namespace tesmar
