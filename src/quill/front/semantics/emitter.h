// Appends instructions to the listing, and makes the temporaries and constants that they work on.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/semantics/expr.h"
#include "quill/front/symbols/symbol_table.h"
#include "quill/front/symbols/type_table.h"
#include "quill/listing/listing.h"

namespace tesmar::quill {

/// The number of an instruction.
using Line = uint32_t;

/// Jumps that wait for one target. Each holds the line of the one before it in place of the target.
struct JumpChain {
    Line newest = 0;  ///< 0 while there is none
};

class Emitter {
public:
    Emitter(Listing& listing, CSymbolTable& symbols, const TypeTable& types, Diagnostics& diagnostics)
        : listing_(listing), symbols_(symbols), types_(types), diagnostics_(diagnostics) {}

    /// The line that the next instruction will get.
    Line NewLabel() const { return static_cast<Line>(listing_.code.size()); }
    /// Appends an instruction. Whether the machine has a form for its operand types is for the back end to say.
    void Emit(Op op, Operand a, Operand b, Operand c, bool pointer_form = false);
    /// Takes back the instructions from `first` on, which must hold no jump.
    void Discard(Line first) { listing_.code.resize(first); }

    /// Appends a jump whose target is known.
    void Jump(Line target, Op op = Op::Goto, Operand condition = {});
    /// Appends a jump that waits in `chain`.
    void Jump(JumpChain& chain, Op op = Op::Goto, Operand condition = {});
    /// Points the waiting jumps at the next instruction, and empties the chain.
    void Backpatch(JumpChain& chain);

    /// A temporary that lives until the end of the statement.
    Expr NewTemp(Type type);
    /// A temporary that is not used again for anything else, through which a function can be called.
    SymbolId NewCallableTemp(const Signature& signature);
    /// Frees the temporaries for reuse, except the `keep` oldest. Waiting functions have their frames copied every
    /// engine frame, so small frames matter.
    void ReleaseTemps(size_t keep);
    size_t live_temps() const { return live_temps_.size(); }
    /// Call on entering and leaving a function: temporaries and string literals are shared only within one.
    void ChangeFunction();

    /// A long or double constant.
    Expr Number(const Constant& value);
    Expr Integer(int32_t value) { return Number(Constant::Integer(value)); }
    /// A character array, from a token with its quotes.
    Expr StringLiteral(std::string_view token);

    /// The value itself, or a copy of the object that a pending one stands for.
    Expr Dereference(const Expr& value);
    /// Converts a loaded value into `destination`, and reports a conversion that is not allowed.
    void ConvertInto(const Expr& destination, const Expr& value);
    /// A loaded value in another type; the value itself if it has that type.
    Expr Convert(const Expr& value, Type type);
    /// A pointer to the object that a value stands for. For one behind a pointer it is that very pointer.
    Expr AddressOf(const Expr& value);
    /// Whether a value names an object that an assignment can change, rather than a result that lives in a temporary.
    bool IsObject(const Expr& value) const;

private:
    SymbolId AddTemp(Symbol record);
    std::string DisplayName(Type type) const;

    Listing& listing_;
    CSymbolTable& symbols_;
    const TypeTable& types_;
    Diagnostics& diagnostics_;

    std::vector<SymbolId> live_temps_;
    std::map<Type, std::vector<SymbolId>> free_temps_;
    std::unordered_map<uint64_t, SymbolId> integers_;
    std::unordered_map<uint64_t, SymbolId> reals_;  ///< by their bits
    std::unordered_map<std::string_view, SymbolId> literals_;
};

}  // namespace tesmar::quill
