// The intermediate listing: a whole program as the front end hands it to the back end. It is a set of typed records;
// `listing_text.h` prints and reads its text form.
#pragma once

#include <cstdint>
#include <vector>

#include "quill/listing/file_manager.h"
#include "quill/listing/instruction.h"
#include "quill/listing/registry.h"
#include "quill/listing/symbol.h"

namespace tesmar::quill {

/// No array, structure, frame or data area may be larger.
constexpr uint32_t kMaxObjectSize = 1u << 30;

/// A function body. The n-th of these belongs to the n-th BeginFunction of the code.
struct Function {
    SymbolId symbol{};
    std::vector<SymbolId> parameters = {};
};

struct Listing {
    std::vector<Structure> structures;  ///< by `Type::structure`
    std::vector<Symbol> symbols;        ///< in any order; a global that is declared again is replaced in place
    std::vector<Function> functions;
    std::vector<Instruction> code = {Instruction{}};  ///< by line number; real instructions start at line 1
    std::vector<ObjectDefinition> objects;            ///< a later definition of one pointer replaces an earlier
    FileManager files;
    bool zero_locals = false;  ///< PRAGMA_ZERO: every function clears its frame

    SymbolId Add(Symbol symbol) {
        symbols.push_back(std::move(symbol));
        return SymbolId{static_cast<uint32_t>(symbols.size() - 1)};
    }

    Symbol& operator[](SymbolId id) { return symbols[static_cast<uint32_t>(id)]; }
    const Symbol& operator[](SymbolId id) const { return symbols[static_cast<uint32_t>(id)]; }

    /// The type of a symbol operand; no type for any other.
    Type TypeOf(Operand operand) const { return operand.IsSymbol() ? (*this)[operand.symbol()].type : Type(); }

    /// The bytes that a value takes; `count` is the length of an array. 0 for void and for no type.
    uint64_t SizeOf(Type type, uint32_t count = 0) const;

    /// Appends a member at the end of a structure. False, and nothing is added, if it would grow too large.
    bool AddMember(uint32_t structure, Member member);
};

}  // namespace tesmar::quill
