// The expressions that name an object: identifiers, "*", "&", subscripts and members, and the size of any of them.
#pragma once

#include <span>
#include <string_view>

#include "quill/front/diagnostics.h"
#include "quill/front/options.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/expr.h"
#include "quill/front/symbols/symbol_table.h"
#include "quill/front/symbols/type_table.h"

namespace tesmar::quill {

enum class Access { Dot, Arrow };

class References {
public:
    References(const Listing& listing, Emitter& emitter, const CSymbolTable& symbols, const TypeTable& types,
               Diagnostics& diagnostics, const CompileOptions& options)
        : listing_(listing),
          emitter_(emitter),
          symbols_(symbols),
          types_(types),
          diagnostics_(diagnostics),
          options_(options) {}

    /// A declared name. An array becomes a pointer to its first element.
    Expr Ident(std::string_view name);
    /// `*pointer`
    Expr Indirection(const Expr& pointer);
    /// `&object`
    Expr AddressOf(const Expr& object);
    /// `array[i][j]`, with loaded indices. A single index counts elements, however many dimensions the array has.
    Expr Subscript(const Expr& array, std::span<const Expr> indices);
    /// `base.name` or `base->name`. A dot also works on a pointer.
    Expr Member(const Expr& base, std::string_view name, Access access);

    /// `_sizeof(type)`
    Expr SizeOf(Type type);
    /// `_sizeof(object)`. The instructions that found the object, from `first` on, are taken back.
    Expr SizeOf(const Expr& object, Line first);

private:
    Expr ArrayOperand(const Binding& array);
    Expr FlatIndex(std::span<const Expr> indices, std::span<const uint32_t> dimensions);
    Expr MemberAt(const Expr& address, Type structure, std::string_view name);

    const Listing& listing_;
    Emitter& emitter_;
    const CSymbolTable& symbols_;
    const TypeTable& types_;
    Diagnostics& diagnostics_;
    const CompileOptions& options_;
};

}  // namespace tesmar::quill
