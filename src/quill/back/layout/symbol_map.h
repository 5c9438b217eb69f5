// Where every symbol lives. The data area holds the slots of the functions with a body, then the other globals, each
// group in name order, then the statics; saved games and network messages rely on that order. A frame holds the
// parameters, then the locals. Every symbol takes a multiple of four bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quill/listing/listing.h"

namespace tesmar::quill {

struct Frame {
    uint32_t parameter_bytes = 0;
    uint32_t frame_bytes = 0;  ///< the parameters included
};

class CMachineSymbolMap {
public:
    explicit CMachineSymbolMap(const Listing& listing) : listing_(listing), offsets_(listing.symbols.size()) {}

    /// Places the globals and statics. False if together they are too large.
    bool LayOutData();
    /// Places the parameters of a function and the locals that its body names. Nothing if they are too large.
    std::optional<Frame> LayOutFrame(const Function& function, std::span<const Instruction> body);

    /// The offset of a symbol in the data area, or in the frame that was laid out last.
    uint32_t Offset(SymbolId symbol) const { return offsets_[static_cast<uint32_t>(symbol)]; }

    uint32_t data_size() const { return data_size_; }
    /// The functions with a body, in name order.
    const std::vector<SymbolId>& functions() const { return functions_; }
    /// Every other global, imports included, in name order.
    const std::vector<SymbolId>& globals() const { return globals_; }

private:
    void SortByName(std::vector<SymbolId>& symbols) const;
    /// Gives the symbols consecutive places from `end` on, and moves `end` past them.
    bool Place(std::span<const SymbolId> symbols, uint32_t& end);

    const Listing& listing_;
    std::vector<uint32_t> offsets_;
    std::vector<SymbolId> functions_;
    std::vector<SymbolId> globals_;
    uint32_t data_size_ = 0;
};

}  // namespace tesmar::quill
