// Elements and members are reached by computing their address into a temporary. What is returned is the pending object
// behind that address, so the same instructions serve reading, writing and taking the address.
#include "quill/front/semantics/references.h"

#include <functional>
#include <numeric>
#include <utility>

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

/// The member through which an interface reaches its methods.
constexpr std::string_view kMethodTable = "lpVtbl";

// An empty list gives 1, which FlatIndex relies on for the stride of the last dimension.
uint32_t Product(std::span<const uint32_t> dimensions) {
    return std::accumulate(dimensions.begin(), dimensions.end(), 1u, std::multiplies<>());
}

// The symbol holds the address and `pending` says that the object behind it is still to be loaded
// or stored. `known` is therefore the address too, not the object's value.
Expr ObjectAt(const Expr& pointer) {
    return {.symbol = pointer.symbol, .type = pointer.type.Element(), .pending = true, .known = pointer.known};
}

/// A known address, moved by a number of bytes.
std::optional<Constant> Advanced(std::optional<Constant> address, uint32_t bytes) {
    if (!address || address->form != Constant::Form::Address) return std::nullopt;
    // Added without sign, so that a negative distance works by wrapping: 0xFFFFFFFC moves the
    // address back by 4.
    address->integer = static_cast<int32_t>(static_cast<uint32_t>(address->integer) + bytes);
    return address;
}

}  // namespace

Expr References::Ident(std::string_view name) {
    const Binding* binding = symbols_.ResolveName(name);
    if (!binding) diagnostics_.Fail(Quoted(name) + " undeclared identifier");

    Expr value{.symbol = binding->symbol, .type = binding->type};
    const Symbol& record = listing_[binding->symbol];
    // For an extern, Declare gave the symbol a pointer type and left the declared type in the
    // binding, so the symbol is an address to go through.
    if (binding->is_extern) {
        value.pending = true;
    } else if (binding->type.IsArray()) {
        value = ArrayOperand(*binding);
    } else if (record.signature && record.InData()) {
        // Tested ahead of the initial value, so a global function pointer, which starts out as 0,
        // is known by its symbol and not as 0.
        value.known = Constant::AddressOfFunction(binding->symbol);
    } else if (!record.initial.empty()) {
        value.known = record.initial.front().value;
    }
    // Set after the branches, because the array case replaces `value` as a whole.
    value.dimensions = binding->dimensions;
    value.spelling = name;
    return value;
}

Expr References::ArrayOperand(const Binding& array) {
    Expr pointer = emitter_.Convert({array.symbol, array.type}, array.type.Pointer());
    // Only an array in the data has an address that can be known at compile time.
    if (listing_[array.symbol].InData()) pointer.known = Constant::AddressOf(array.symbol);
    // The type is now a plain pointer, so this flag is what lets `&array` return the same address
    // and an assignment to the array be refused.
    pointer.is_array = true;
    return pointer;
}

Expr References::Indirection(const Expr& pointer) {
    if (!pointer.type.IsPointer()) diagnostics_.Fail("illegal indirection");
    // The pointer may itself be pending, as in `**p`, so it is loaded before it serves as an
    // address.
    return ObjectAt(emitter_.Dereference(pointer));
}

Expr References::AddressOf(const Expr& object) {
    // An array and its first element begin at one address, and the language has no pointers to arrays.
    if (object.is_array) return {.symbol = object.symbol, .type = object.type, .known = object.known};

    Expr address = emitter_.AddressOf(object);
    if (!object.pending && !object.loaded_from) return address;

    // The address of `*p` is a copy of p, not p itself.
    const SymbolId pointer = std::exchange(address.symbol, emitter_.NewTemp(address.type).symbol);
    // The exchange has already given `address` a fresh temporary, so this copies the old pointer
    // into it.
    emitter_.Emit(Op::Equ, pointer, {}, address.symbol);
    return address;
}

Expr References::Subscript(const Expr& array, std::span<const Expr> indices) {
    if (array.pending || !array.type.IsPointer()) diagnostics_.Fail("subscript requires array or pointer type");

    // One index skips the dimensions: in `long a[3][4]`, `a[5]` is the sixth element, the same as
    // `a[1][1]`.
    const Expr index =
        indices.size() == 1 ? emitter_.Convert(indices[0], Kind::Long) : FlatIndex(indices, array.dimensions);
    Expr address = emitter_.NewTemp(array.type);
    // The last argument makes the index count elements; the addition in MemberAt goes without it,
    // as its offset is in bytes.
    emitter_.Emit(Op::Add, array.symbol, index.symbol, address.symbol, true);
    if (index.is_constant) {
        const auto stride = static_cast<uint32_t>(listing_.SizeOf(array.type.Element()));
        address.known = Advanced(array.known, static_cast<uint32_t>(index.known->integer) * stride);
    }
    return ObjectAt(address);
}

/// The sum of each index times the elements that one step in its dimension spans.
Expr References::FlatIndex(std::span<const Expr> indices, std::span<const uint32_t> dimensions) {
    // Also keeps `subspan(k + 1)` below within the list. Fewer indices than dimensions are
    // accepted.
    if (indices.size() > dimensions.size()) diagnostics_.Fail("dimension of array error.\n");

    Expr sum = emitter_.NewTemp(Kind::Long);
    const Expr term = emitter_.NewTemp(Kind::Long);
    for (size_t k = 0; k < indices.size(); ++k) {
        const Expr index = emitter_.Convert(indices[k], Kind::Long);
        // For dimensions 2, 3, 4 the strides are 12, 4 and 1, so `[1][2][3]` is element 12 + 8 + 3
        // = 23.
        const Expr stride = emitter_.Integer(static_cast<int32_t>(Product(dimensions.subspan(k + 1))));
        // The first product goes straight into the sum, which therefore needs no zero to start
        // from.
        emitter_.Emit(Op::Mul, index.symbol, stride.symbol, k == 0 ? sum.symbol : term.symbol);
        if (k > 0) emitter_.Emit(Op::Add, sum.symbol, term.symbol, sum.symbol);
    }
    return sum;
}

Expr References::Member(const Expr& base, std::string_view name, Access access) {
    if (access == Access::Dot && !base.type.IsPointer()) {
        return MemberAt(emitter_.AddressOf(base), base.type, name);
    }
    // A dot that gets here stands on a pointer and is treated as an arrow, unless the options
    // forbid it.
    if (access == Access::Dot && options_.strict_pointers) diagnostics_.Fail(Quoted(name) + " : Pointer expected");

    const Expr pointer = emitter_.Dereference(base);
    const Type structure = base.type.IsPointer() ? base.type.Element() : Type();
    // An interface's own members come first; only a name it lacks is looked up in the method
    // table.
    if (!types_.IsInterface(structure) || types_.FindMember(structure, name)) {
        Expr member = MemberAt(pointer, structure, name);
        member.receiver = base.receiver;
        return member;
    }

    // `p->Draw` thus becomes `p->lpVtbl->Draw`: the table's address is loaded from the object,
    // then the method's slot is found in the table.
    const Expr table = emitter_.Dereference(MemberAt(pointer, structure, kMethodTable));
    Expr method = MemberAt(table, table.type.Element(), name);
    // The loaded object pointer is kept with the method, since the table alone no longer tells
    // which object it was reached through.
    method.receiver = pointer.symbol;
    return method;
}

/// A member of the structure at an address. An array member becomes a pointer to its first element.
Expr References::MemberAt(const Expr& address, Type structure, std::string_view name) {
    const MemberInfo* info = types_.FindMember(structure, name);
    if (!info) diagnostics_.Fail(types_.NotAMember(structure, name));
    const quill::Member& member = info->member;

    Expr pointer = emitter_.NewTemp(member.type.Pointer());
    emitter_.Emit(Op::Add, address.symbol, emitter_.Integer(static_cast<int32_t>(member.offset)).symbol,
                  pointer.symbol);
    pointer.known = Advanced(address.known, member.offset);

    // An array member is the address itself, with nothing left to load; any other member is
    // pending behind it.
    Expr result = member.type.IsArray() ? pointer : ObjectAt(pointer);
    result.is_array = member.type.IsArray();
    result.dimensions = info->dimensions;
    result.signature = member.signature ? &*member.signature : nullptr;
    result.spelling = name;
    return result;
}

Expr References::SizeOf(Type type) { return emitter_.Integer(static_cast<int32_t>(listing_.SizeOf(type))); }

Expr References::SizeOf(const Expr& object, Line first) {
    // The operand is only measured, so `_sizeof(a[i])` leaves no code behind.
    emitter_.Discard(first);
    if (object.IsStringLiteral()) return emitter_.Integer(static_cast<int32_t>(listing_[object.symbol].count));
    // An array has become a pointer by now, and only its dimensions still give the full size:
    // `long a[3][4]` has 4 * 12 = 48 bytes.
    if (object.dimensions.empty()) return SizeOf(object.type);
    const uint64_t bytes = listing_.SizeOf(object.type.Element()) * Product(object.dimensions);
    return emitter_.Integer(static_cast<int32_t>(bytes));
}

}  // namespace tesmar::quill
