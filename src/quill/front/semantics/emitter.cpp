// The instruction store, jump chains, the pool of temporaries, constants, loads and conversions.
#include "quill/front/semantics/emitter.h"

#include <bit>
#include <utility>

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

/// No type stands for operands that had no common type. The back end refuses the operation that made such a value.
bool CanConvert(Type from, Type to) {
    if (from.IsArray()) return HoldsAddress(to);
    return (IsScalar(from) || from.IsNone()) && (IsScalar(to) || to.IsNone());
}

}  // namespace

void Emitter::Emit(Op op, Operand a, Operand b, Operand c, bool pointer_form) {
    listing_.code.push_back({op, a, b, c, pointer_form, diagnostics_.position()});
}

void Emitter::Jump(Line target, Op op, Operand condition) { Emit(op, condition, {}, Operand::Line(target)); }

void Emitter::Jump(JumpChain& chain, Op op, Operand condition) {
    Jump(std::exchange(chain.newest, NewLabel()), op, condition);
}

void Emitter::Backpatch(JumpChain& chain) {
    while (chain.newest != 0) {
        chain.newest = std::exchange(listing_.code[chain.newest].c, Operand::Line(NewLabel())).line();
    }
}

/// Statements outside functions never run, but their temporaries need a place too.
SymbolId Emitter::AddTemp(Symbol record) {
    record.role = Role::Temporary;
    if (!symbols_.in_function()) return symbols_.DeclareGenerated("temp", std::move(record));
    record.storage = Storage::Local;
    return listing_.Add(std::move(record));
}

Expr Emitter::NewTemp(Type type) {
    std::vector<SymbolId>& free = free_temps_[type];
    if (free.empty()) free.push_back(AddTemp({.type = type}));
    live_temps_.push_back(free.back());
    free.pop_back();
    return {live_temps_.back(), type};
}

SymbolId Emitter::NewCallableTemp(const Signature& signature) {
    return AddTemp({.type = Kind::Long, .signature = signature});
}

void Emitter::ReleaseTemps(size_t keep) {
    for (; live_temps_.size() > keep; live_temps_.pop_back()) {
        const Symbol& temp = listing_[live_temps_.back()];
        if (temp.role == Role::Temporary) free_temps_[temp.type].push_back(live_temps_.back());
    }
}

void Emitter::ChangeFunction() {
    live_temps_.clear();
    free_temps_.clear();
    literals_ = {};
}

Expr Emitter::Number(const Constant& value) {
    const bool real = value.form == Constant::Form::Real;
    const Type type = real ? Kind::Double : Kind::Long;
    const auto [shared, is_new] = real ? reals_.try_emplace(std::bit_cast<uint64_t>(value.real))
                                       : integers_.try_emplace(static_cast<uint32_t>(value.integer));
    if (is_new) {
        shared->second =
            symbols_.DeclareGenerated("const", {.type = type, .role = Role::Constant, .initial = {{value}}});
    }
    return {.symbol = shared->second, .type = type, .is_constant = true, .known = value};
}

Expr Emitter::StringLiteral(std::string_view token) {
    const Type type = Type(Kind::Char).Array();
    const auto [shared, is_new] = literals_.try_emplace(token);
    // Scripts use a global `char* text = "    "` as a buffer, so literals outside functions are never shared.
    if (is_new || !symbols_.in_function()) {
        std::string bytes = DecodeEscapes(token.substr(1, token.size() - 2));
        const auto count = static_cast<uint32_t>(bytes.size() + 1);
        shared->second = symbols_.DeclareGenerated(
            "const", {"", type, Storage::Static, Role::Constant, count, {{Constant::Text(std::move(bytes))}}});
    }
    const SymbolId symbol = shared->second;
    return {
        .symbol = symbol, .type = type, .is_constant = true, .known = Constant::AddressOf(symbol), .spelling = token};
}

Expr Emitter::Dereference(const Expr& value) {
    if (!value.pending) return value;
    Expr copy = NewTemp(value.type);
    Emit(Op::GetPValue, value.symbol, {}, copy.symbol);
    copy.loaded_from = value.symbol;
    copy.signature = value.signature;
    copy.receiver = value.receiver;
    copy.spelling = value.spelling;
    return copy;
}

void Emitter::ConvertInto(const Expr& destination, const Expr& value) {
    if (!CanConvert(value.type, destination.type)) {
        diagnostics_.Error("Can not convert " + DisplayName(value.type) + " to " + DisplayName(destination.type));
    }
    // A function, or a member that points to one, is typed as a long, but its value is an address, which a `var`
    // holds unscaled as it holds a pointer: that is how `proc_kill(f)` finds the tasks of `f`.
    const bool is_function = listing_[value.symbol].IsFunction() || value.signature;
    if (is_function && destination.type == Kind::Fixed) {
        const Expr address = NewTemp(Type(Kind::Void).Pointer());
        Emit(Op::Conv, value.symbol, {}, address.symbol);
        return Emit(Op::Conv, address.symbol, {}, destination.symbol);
    }
    Emit(Op::Conv, value.symbol, {}, destination.symbol);
}

Expr Emitter::Convert(const Expr& value, Type type) {
    if (value.type == type) return value;
    Expr converted = NewTemp(type);
    ConvertInto(converted, value);
    return converted;
}

Expr Emitter::AddressOf(const Expr& value) {
    const Type type = types_.PointerTo(value.type);
    if (value.pending) return {.symbol = value.symbol, .type = type, .known = value.known};
    if (value.loaded_from) return {*value.loaded_from, type};

    SymbolId symbol = value.symbol;
    if (value.is_constant && !value.IsStringLiteral()) {
        // Numbers are shared by the whole program, so the pointer gets a copy that may be written.
        symbol = symbols_.DeclareGenerated("const", {.type = value.type, .initial = {{*value.known}}});
    }
    Expr pointer = NewTemp(type);
    Emit(Op::GetAddr, symbol, {}, pointer.symbol);

    // The pointer may outlive the statement, so a temporary stops being one.
    Symbol& record = listing_[symbol];
    if (record.role == Role::Temporary) {
        record.role = Role::Variable;
    } else if (record.InData()) {
        pointer.known = Constant::AddressOf(symbol);
    }
    return pointer;
}

bool Emitter::IsObject(const Expr& value) const {
    return value.pending || value.loaded_from || listing_[value.symbol].role != Role::Temporary;
}

std::string Emitter::DisplayName(Type type) const {
    return Quoted(type.IsStruct() ? "struct " + types_.FindTypeName(type) : type.OuterWord());
}

}  // namespace tesmar::quill
