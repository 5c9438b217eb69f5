// What the parser passes from one expression action to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "quill/listing/symbol.h"

namespace tesmar::quill {

/// The result of an expression whose instructions have been emitted.
struct Expr {
    SymbolId symbol{};  ///< holds the value; for a pending one, its address
    Type type;

    /// An object behind a pointer that has not been loaded: `*p`, `a[i]`, `s.m` or an extern. It can be assigned to or
    /// have its address taken, and is loaded when it is used as an expression.
    bool pending = false;
    /// A literal, or the result of folding.
    bool is_constant = false;
    /// The address of an array's first element, which stands for the array: `&` gives it unchanged.
    bool is_array = false;
    /// The pointer through which this copy was loaded. So `(*p) = 1` still stores, and `f(s.m)` can pass the address.
    std::optional<SymbolId> loaded_from = {};
    /// What `symbol` holds when the program starts, if that is known. Statics are initialised from it.
    std::optional<Constant> known = {};

    /// Of the array that this pointer stands for.
    std::span<const uint32_t> dimensions = {};
    /// Of a member that is a function pointer.
    const Signature* signature = nullptr;
    /// The interface pointer that a call of this method passes ahead of its arguments.
    std::optional<SymbolId> receiver = {};
    /// The name or the string literal as the source wrote it.
    std::string_view spelling = {};

    bool IsStringLiteral() const { return is_constant && type.IsArray(); }
};

/// Whether a value of this type fits a register or the floating-point unit.
constexpr bool IsScalar(Type type) { return type.IsArithmetic() || type.IsPointer(); }

/// Whether the type holds an address unchanged.
constexpr bool HoldsAddress(Type type) { return type.IsPointer() || type == Kind::Long; }

}  // namespace tesmar::quill
