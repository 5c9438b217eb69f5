// The expressions that name an object: identifiers, "*", "&", subscripts and members, and the size of any of them.
#pragma once

#include <span>
#include <string_view>

#include "quill/front/diagnostics.h"
#include "quill/front/options.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/value.h"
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
    Value Ident(std::string_view name);
    /// `*pointer`
    Value Indirection(const Value& pointer);
    /// `&object`
    Value AddressOf(const Value& object);
    /// `array[i][j]`, with loaded indices. A single index counts elements, however many dimensions the array has.
    Value Subscript(const Value& array, std::span<const Value> indices);
    /// `base.name` or `base->name`. A dot also works on a pointer.
    Value Member(const Value& base, std::string_view name, Access access);

    /// `_sizeof(type)`
    Value SizeOf(Type type);
    /// `_sizeof(object)`. The instructions that found the object, from `first` on, are taken back.
    Value SizeOf(const Value& object, Line first);

private:
    Value ArrayOperand(const Binding& array);
    Value FlatIndex(std::span<const Value> indices, std::span<const uint32_t> dimensions);
    Value MemberAt(const Value& address, Type structure, std::string_view name);

    const Listing& listing_;
    Emitter& emitter_;
    const CSymbolTable& symbols_;
    const TypeTable& types_;
    Diagnostics& diagnostics_;
    const CompileOptions& options_;
};

}  // namespace tesmar::quill
