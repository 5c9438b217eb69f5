// The way into a script function. Scripts, hosts and plugins never call the functions of api/ directly, but a generated
// cdecl entry point that goes through Enter, so that no function has to repeat what holds for all of them.
#pragma once

#include <type_traits>

#include "api/types.h"
#include "core/state.h"

namespace tesmar::api {

/// Raises the exception that is being handled as an engine error.
void ReportException() noexcept;

/// Calls `function`, unless the engine is aborting; then, and after an exception, the answer is 0. Unwinding cannot
/// cross a script's frames, so no exception may get further. A function without a result answers 0 too, as WDL takes
/// whatever is in EAX.
template <auto function, class... Arguments>
auto Enter(Arguments... arguments) noexcept {
    using Result = decltype(function(arguments...));
    using Answer = std::conditional_t<std::is_void_v<Result>, int, Result>;
    if (Engine_Aborting()) return Answer{};
    try {
        if constexpr (std::is_void_v<Result>) {
            function(arguments...);
        } else {
            return function(arguments...);
        }
    } catch (...) {
        ReportException();
    }
    return Answer{};
}

/// WDL has 32-bit arguments and results only. `Call` takes a var for each double of `entry`, and gives a var for a
/// result that would come back on the x87 stack.
template <auto entry>
struct WdlAdapter;

template <class Result, class... Parameters, Result (*entry)(Parameters...)>
struct WdlAdapter<entry> {
    static var Call(std::conditional_t<std::is_same_v<Parameters, double>, var, Parameters>... arguments) {
        const Result result = entry(Widen<Parameters>(arguments)...);
        if constexpr (std::is_floating_point_v<Result>) {
            return Var_FromFloat(result);
        } else if constexpr (std::is_pointer_v<Result>) {
            return reinterpret_cast<intptr_t>(result);
        } else {
            return result;
        }
    }

private:
    template <class Parameter>
    static Parameter Widen(auto argument) {
        if constexpr (std::is_same_v<Parameter, double>) {
            return Var_ToDouble(argument);
        } else {
            return argument;
        }
    }
};

/// A function as the table holds it.
template <class Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

}  // namespace tesmar::api
