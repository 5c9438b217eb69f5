// Function declarations and bodies. A function is a slot that holds its address, so a prototype that never gets a body
// serves both as an import and as a function pointer.
#pragma once

#include <string_view>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/flow.h"
#include "quill/front/symbols/prototype_registry.h"
#include "quill/front/symbols/symbol_table.h"

namespace tesmar::quill {

struct Parameter {
    Type type;
    std::string_view name = {};  ///< may be empty
};

struct ParameterList {
    std::vector<Parameter> parameters = {};
    bool variadic = false;

    /// Appends a parameter. A lone `void` at the start is none.
    void Add(const Parameter& parameter);
    /// The signature of a function with these parameters.
    Signature ToSignature(Convention convention, Type result) const;
};

/// A declared function, whose body may follow.
struct FunctionHeader {
    SymbolId symbol{};
    std::vector<Parameter> parameters;
};

class Functions {
public:
    Functions(Listing& listing, Emitter& emitter, CSymbolTable& symbols, PrototypeRegistry& prototypes, Flow& flow,
              Diagnostics& diagnostics)
        : listing_(listing),
          emitter_(emitter),
          symbols_(symbols),
          prototypes_(prototypes),
          flow_(flow),
          diagnostics_(diagnostics) {}

    /// Declares a function; as an overload, if the name has other parameter types already. Inside a function body, this
    /// declares a local function pointer.
    FunctionHeader DeclareFunction(std::string_view name, Convention convention, Type result, ParameterList list);
    /// Declares `result (*name)(list)`. A global one starts out null, and so is no import that the loader must find.
    FunctionHeader DeclarePointer(std::string_view name, Convention convention, Type result, ParameterList list);

    void BeginFunction(const FunctionHeader& header);
    /// A return statement; `value` is loaded, or null. A void function ignores it.
    void Return(const Expr* value);
    void EndFunction();

    /// After the parse, when it is known which functions have bodies, makes the calls to those direct.
    void ResolveLocalCalls();

private:
    /// Where the code of one of the listing's functions lies.
    struct Body {
        Line begin;
        Line end;
        Signature signature;
    };

    std::string_view InternalName(std::string_view name, const Signature& signature);
    void Retire(size_t index);

    Listing& listing_;
    Emitter& emitter_;
    CSymbolTable& symbols_;
    PrototypeRegistry& prototypes_;
    Flow& flow_;
    Diagnostics& diagnostics_;
    std::vector<Body> bodies_;  ///< parallel to the listing's functions
    JumpChain returns_;
};

}  // namespace tesmar::quill
