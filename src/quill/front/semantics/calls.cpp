// Quill passes an argument by address wherever a pointer parameter could not take its value. That is what lets a
// script write `vec_set(my.x, v)`.
#include "quill/front/semantics/calls.h"

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

bool PassesByAddress(Type argument, Type parameter) {
    if (!parameter.IsPointer() || argument == parameter) return false;
    return argument == parameter.Element() || !(HoldsAddress(argument) || argument.IsArray());
}

}  // namespace

std::string NotCallable(const std::string& name) { return "\nCall function " + name + " error"; }

Type Calls::Call(const Expr& callee, std::span<const Expr> arguments) {
    const SymbolId target = FindTarget(callee, arguments);
    const Symbol& record = listing_[target];
    const std::string name = record.storage == Storage::Global ? record.name : std::string(callee.spelling);
    if (!record.signature) diagnostics_.Fail(NotCallable(name));
    const Signature signature = *record.signature;

    std::vector<SymbolId> pushed;
    if (callee.receiver) pushed.push_back(*callee.receiver);
    if (!signature.variadic && pushed.size() + arguments.size() != signature.parameters.size()) {
        diagnostics_.Fail("\n" + Quoted(name) + ": wrong number/type of parameters");
    }
    for (const Expr& argument : arguments) {
        // What goes into "..." is not promoted.
        const Type parameter =
            pushed.size() < signature.parameters.size() ? signature.parameters[pushed.size()] : argument.type;
        pushed.push_back(FitArgument(argument, parameter, name));
    }

    for (auto argument = pushed.rbegin(); argument != pushed.rend(); ++argument) {
        emitter_.Emit(Op::Push, {}, {}, *argument);
    }
    emitter_.Emit(Op::Call, target, {}, {});
    return signature.result;
}

/// The symbol that holds the address to call.
SymbolId Calls::FindTarget(const Expr& callee, std::span<const Expr> arguments) {
    if (callee.signature) {
        const SymbolId target = emitter_.NewCallableTemp(*callee.signature);
        emitter_.Emit(callee.pending ? Op::GetPValue : Op::Equ, callee.symbol, {}, target);
        return target;
    }
    if (callee.pending) diagnostics_.Fail(NotCallable(std::string(callee.spelling)));

    const std::string& name = listing_[callee.symbol].name;
    if (!prototypes_.HasName(name)) return callee.symbol;
    TypeList types;
    for (const Expr& argument : arguments) types.push_back(argument.type);
    const std::string_view overload = prototypes_.Resolve(name, types);
    return overload.empty() ? callee.symbol : symbols_.ResolveName(overload)->symbol;
}

SymbolId Calls::FitArgument(const Expr& argument, Type parameter, const std::string& function) {
    if (PassesByAddress(argument.type, parameter)) {
        if (options_.strict_pointers) diagnostics_.Fail(Quoted(function) + " : Pointer expected");
        if (!argument.is_constant) return emitter_.AddressOf(argument).symbol;
    }
    return emitter_.Convert(argument, parameter).symbol;
}

Expr Calls::TakeResult(Type type) {
    Expr result = emitter_.NewTemp(type);
    emitter_.Emit(Op::GetRetV, {}, {}, result.symbol);
    return result;
}

void Calls::DropResult(Type type) {
    // A floating result waits on the x87 stack, which holds only eight.
    if (type.IsFloating()) TakeResult(type);
}

}  // namespace tesmar::quill
