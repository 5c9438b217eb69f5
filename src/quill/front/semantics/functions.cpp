// A function may be defined twice; all calls then go to the last body, the earlier ones included.
#include "quill/front/semantics/functions.h"

#include <unordered_map>

#include "quill/front/semantics/calls.h"

namespace tesmar::quill {
namespace {

// Lowers function declarations and bodies into the listing. A declaration yields a header, which
// BeginFunction takes to open the scope, declare the parameters and record where the code begins;
// Return and EndFunction then work on the body opened last. `bodies_` and the listing's functions
// grow together there, so one index serves both. ResolveLocalCalls has to wait for the end of the
// parse, because only then is the last body of a symbol known.
constexpr size_t kFunctionsPerDot = 6;

/// What tells overloads apart. Neither "..." nor being a variable is a type that an argument can have, so no call
/// matches these two.
TypeList OverloadKey(const std::optional<Signature>& signature) {
    constexpr Type kEllipsis = Type(Kind::Void).Array();
    constexpr Type kNoFunction = Type().Array();
    if (!signature) return {kNoFunction};

    TypeList types = signature->parameters;
    if (signature->variadic) types.push_back(kEllipsis);
    return types;
}

}  // namespace

void ParameterList::Add(const Parameter& parameter) {
    // `(void)` gives an empty list, while a named void or one after another parameter is kept.
    if (!parameters.empty() || parameter.type != Kind::Void || !parameter.name.empty()) parameters.push_back(parameter);
}

Signature ParameterList::ToSignature(Convention convention, Type result) const {
    Signature signature{convention, result, {}, variadic};
    for (const Parameter& parameter : parameters) signature.parameters.push_back(parameter.type);
    return signature;
}

FunctionHeader Functions::DeclareFunction(std::string_view name, Convention convention, Type result,
                                          ParameterList list) {
    Signature signature = list.ToSignature(convention, result);
    // The name is settled before Declare runs, since Declare replaces the record of a global,
    // whose old signature is compared here.
    name = InternalName(name, signature);
    const Binding binding =
        symbols_.Declare(name, {.type = Kind::Long, .signature = std::move(signature)}, StorageClass::Automatic);
    return {binding.symbol, std::move(list.parameters)};
}

FunctionHeader Functions::DeclarePointer(std::string_view name, Convention convention, Type result,
                                         ParameterList list) {
    const FunctionHeader header = DeclareFunction(name, convention, result, std::move(list));
    if (!symbols_.in_function()) listing_[header.symbol].initial = {{Constant::Integer(0)}};
    return header;
}

std::string_view Functions::InternalName(std::string_view name, const Signature& signature) {
    const Binding* earlier = symbols_.ResolveName(name);
    if (!earlier || symbols_.in_function()) return name;

    const TypeList first = OverloadKey(listing_[earlier->symbol].signature);
    const TypeList key = OverloadKey(signature);
    // Only parameter types count, so the same list with another result or convention declares the
    // same symbol again.
    if (key == first) return name;
    // The first prototype is entered late but ahead of the new one, so it keeps the plain name:
    // after `f(long)`, `f(float)` becomes `f@1`.
    if (!prototypes_.HasName(name)) prototypes_.Register(name, first);
    return prototypes_.Register(name, key);
}

void Functions::BeginFunction(const FunctionHeader& header) {
    if (symbols_.in_function()) diagnostics_.Fail("Function definition inside a function");
    // Comes before the parameters are declared, which would otherwise become globals.
    symbols_.BeginFunction();
    flow_.EnterFunction();
    emitter_.ChangeFunction();

    Function function{header.symbol};
    for (const Parameter& parameter : header.parameters) {
        const Binding binding = symbols_.Declare(parameter.name, {.type = parameter.type}, StorageClass::Parameter);
        function.parameters.push_back(binding.symbol);
    }
    listing_.functions.push_back(std::move(function));
    // The label is taken just before BeginFunction is emitted, as Retire patches the instruction
    // there. The signature is a copy, because a later declaration of the name may replace the one
    // in the symbol.
    bodies_.push_back({emitter_.NewLabel(), 0, *listing_[header.symbol].signature});
    emitter_.Emit(Op::BeginFunction, {}, {}, header.symbol);

    if (bodies_.size() % kFunctionsPerDot == 0) diagnostics_.Print(".");
}

void Functions::Return(const Expr* value) {
    if (!symbols_.in_function()) return;
    const Type result = bodies_.back().signature.result;
    if (value && result != Kind::Void) emitter_.Emit(Op::SetRetV, {}, {}, emitter_.Convert(*value, result).symbol);
    emitter_.Jump(returns_);
}

void Functions::EndFunction() {
    emitter_.Backpatch(returns_);
    bodies_.back().end = emitter_.NewLabel();
    emitter_.Emit(Op::EndFunction, {}, {}, listing_.functions.back().symbol);

    symbols_.EndFunction();
    flow_.LeaveFunction();
    emitter_.ChangeFunction();
}

/// Moves a body that has been replaced, by another or by a variable, to a name that nothing looks for.
void Functions::Retire(size_t index) {
    const Body& body = bodies_[index];
    // The signature comes from the body, since the symbol may belong to a variable by now.
    const SymbolId hidden = symbols_.DeclareGenerated("replaced", {.type = Kind::Long, .signature = body.signature});
    listing_[hidden].storage = Storage::Global;
    listing_.functions[index].symbol = hidden;
    listing_.code[body.begin].c = hidden;
    listing_.code[body.end].c = hidden;
}

void Functions::ResolveLocalCalls() {
    std::unordered_map<SymbolId, Line> entries;
    // Goes backwards, so the last body of a symbol enters the map first: with bodies 0 and 2 for
    // one symbol, 2 stays and 0 is retired.
    for (size_t index = bodies_.size(); index-- > 0;) {
        const SymbolId symbol = listing_.functions[index].symbol;
        if (!listing_[symbol].signature || !entries.try_emplace(symbol, bodies_[index].begin).second) Retire(index);
    }

    for (Instruction& call : listing_.code) {
        if (call.op != Op::Call) continue;
        const Symbol& callee = listing_[call.a.symbol()];
        if (!callee.signature) {
            diagnostics_.ErrorAt(call.position, NotCallable(callee.name));
        } else if (const auto entry = entries.find(call.a.symbol()); entry != entries.end()) {
            // A callee that has a signature but no body keeps `Op::Call` and is reached through
            // its slot.
            call.op = Op::LocalCall;
            call.c = Operand::Line(entry->second);
        }
    }
}

}  // namespace tesmar::quill
