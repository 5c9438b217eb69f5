// Layout of the data area and of frames.
#include "quill/back/layout/symbol_map.h"

#include <algorithm>
#include <tuple>

namespace tesmar::quill {

// Assigns byte offsets to symbols, in the data area for the whole program or in one function's
// frame. Both layouts sort symbol lists and pass them to one placing routine that advances a
// running end. The data layout appends to member lists and continues from the stored size, so it
// is meant to run once per map, while each frame layout overwrites the offsets of the symbols it
// places.
bool CMachineSymbolMap::LayOutData() {
    std::vector<bool> has_body(listing_.symbols.size());
    for (const Function& function : listing_.functions) has_body[static_cast<uint32_t>(function.symbol)] = true;

    std::vector<SymbolId> statics;
    for (uint32_t index = 0; index < listing_.symbols.size(); ++index) {
        const Symbol& symbol = listing_.symbols[index];
        if (symbol.storage == Storage::Static) statics.push_back(SymbolId{index});
        if (symbol.storage == Storage::Global) {
            (has_body[index] && symbol.IsFunction() ? functions_ : globals_).push_back(SymbolId{index});
        }
    }
    SortByName(functions_);
    SortByName(globals_);
    return Place(functions_, data_size_) && Place(globals_, data_size_) && Place(statics, data_size_);
}

std::optional<Frame> CMachineSymbolMap::LayOutFrame(const Function& function, std::span<const Instruction> body) {
    std::vector<SymbolId> locals;
    for (const Instruction& instruction : body) {
        for (Operand operand : {instruction.a, instruction.b, instruction.c}) {
            if (operand.IsSymbol() && listing_[operand.symbol()].storage == Storage::Local) {
                locals.push_back(operand.symbol());
            }
        }
    }
    // Sorting by id brings repeated uses of a local together, so that `unique` can drop them and
    // each local gets one place.
    std::sort(locals.begin(), locals.end());
    locals.erase(std::unique(locals.begin(), locals.end()), locals.end());
    SortByName(locals);

    Frame frame;
    if (!Place(function.parameters, frame.parameter_bytes)) return std::nullopt;
    frame.frame_bytes = frame.parameter_bytes;
    if (!Place(locals, frame.frame_bytes)) return std::nullopt;
    return frame;
}

void CMachineSymbolMap::SortByName(std::vector<SymbolId>& symbols) const {
    // The id breaks ties between equal names, which keeps the layout the same from run to run.
    std::sort(symbols.begin(), symbols.end(),
              [this](SymbolId a, SymbolId b) { return std::tie(listing_[a].name, a) < std::tie(listing_[b].name, b); });
}

bool CMachineSymbolMap::Place(std::span<const SymbolId> symbols, uint32_t& end) {
    for (SymbolId id : symbols) {
        const Symbol& symbol = listing_[id];
        // Rounds up to four bytes: a size of 5 gives (5 + 3) / 4 * 4 = 8. The 64-bit sum below
        // cannot wrap before it is compared with the limit.
        const uint64_t space = (listing_.SizeOf(symbol.type, symbol.count) + 3) / 4 * 4;
        if (end + space > kMaxObjectSize) return false;
        offsets_[static_cast<uint32_t>(id)] = end;
        end += static_cast<uint32_t>(space);
    }
    return true;
}

}  // namespace tesmar::quill
