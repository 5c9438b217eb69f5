// Calls: choosing the overload, fitting each argument to its parameter, and pushing them last to first.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/options.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/expr.h"
#include "quill/front/symbols/prototype_registry.h"
#include "quill/front/symbols/symbol_table.h"

namespace tesmar::quill {

class Calls {
public:
    Calls(const Listing& listing, Emitter& emitter, const CSymbolTable& symbols, const PrototypeRegistry& prototypes,
          Diagnostics& diagnostics, const CompileOptions& options)
        : listing_(listing),
          emitter_(emitter),
          symbols_(symbols),
          prototypes_(prototypes),
          diagnostics_(diagnostics),
          options_(options) {}

    /// Emits a call with loaded arguments and returns the type of its result, for `TakeResult` or `DropResult`.
    Type Call(const Expr& callee, std::span<const Expr> arguments);
    /// The result of the call just emitted.
    Expr TakeResult(Type type);
    /// Ignores the result of the call just emitted.
    void DropResult(Type type);

private:
    SymbolId FindTarget(const Expr& callee, std::span<const Expr> arguments);
    SymbolId FitArgument(const Expr& argument, Type parameter, const std::string& function);

    const Listing& listing_;
    Emitter& emitter_;
    const CSymbolTable& symbols_;
    const PrototypeRegistry& prototypes_;
    Diagnostics& diagnostics_;
    const CompileOptions& options_;
};

/// The message for calling something that is no function.
std::string NotCallable(const std::string& name);

}  // namespace tesmar::quill
