// The initial contents of the data area: constants converted to the type of their place, and the words that hold
// addresses, which only the linker can finish.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "quill/back/layout/symbol_map.h"

namespace tesmar::quill {

/// A word of the data area that is to hold the address of a function.
struct FunctionReference {
    uint32_t offset = 0;
    SymbolId function{};
};

struct AddressWords {
    std::vector<uint32_t> relocations;  ///< words that hold an offset from the start of the data area
    std::vector<FunctionReference> functions;
};

/// The bits of a number stored as `kind`, in the low bytes. Fractions are cut off, for `Fixed` after scaling.
uint64_t EncodeNumber(const Constant& number, Kind kind);

/// Writes every initial value into the zeroed `data`. Values beyond the end of their array are dropped.
AddressWords BuildDataImage(const Listing& listing, const CMachineSymbolMap& map, std::span<uint8_t> data);

}  // namespace tesmar::quill
