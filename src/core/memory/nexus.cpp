// The arena is one heap block. Each piece has a small header, so that a walk can tell whether something wrote past one.
#include "core/memory/nexus.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"

namespace tesmar {
namespace {

// Hands out level memory from one block, upwards from its bottom and downwards from its top, with
// heap blocks for bottom pieces that no longer fit. The bottom works like a stack: a mark holds
// the fill level and the number of overflow blocks, and a release cuts both back. The temporary
// piece lies at the top, and Nexus_TempAlloc, Nexus_TopMark and Nexus_SetTop drop it first.
// `bottom` plus `top` must not exceed `size`, or Room would wrap around.
constexpr uint32_t kPieceMarker = 0xAFFEAFFE;
constexpr size_t kMaxOverflowBlocks = 9001;
// One byte more gives a gross size of 0x7FFFFFF8, which is above the heap's own limit of
// 0x7FFFFFF0.
constexpr size_t kLargestPiece = 0x7FFFFFE0;

struct PieceHeader {
    uint32_t marker;
    uint32_t gross_size;
};

struct OverflowBlock {
    void* data;
    uint32_t gross_size;
};

struct Nexus {
    uint8_t* base = nullptr;
    uint32_t size = 0;
    uint32_t bottom = 0;
    uint32_t top = 0;
    std::optional<uint32_t> top_before_temporary;
    std::vector<OverflowBlock> overflow;
    uint32_t overflow_bytes = 0;

    uint32_t Room() const { return size - bottom - top; }
};
Nexus nexus;

/// A request too large to round becomes one that is sure to fail.
uint32_t GrossSize(size_t size) { return ((std::min(size, kLargestPiece + 1) + 15) & ~15u) + sizeof(PieceHeader); }

void PublishUse() { ev::nexus = static_cast<var>(nexus.bottom + nexus.top + nexus.overflow_bytes); }

void Clear(uint32_t offset, uint32_t size, NexusFill fill) {
    if (fill == NexusFill::kClear && size != 0) std::memset(nexus.base + offset, 0, size);
}

void* MakePiece(uint32_t offset, uint32_t gross_size, NexusFill fill) {
    // The cleared range includes the header, which is therefore written afterwards.
    Clear(offset, gross_size, fill);
    auto* header = reinterpret_cast<PieceHeader*>(nexus.base + offset);
    *header = {kPieceMarker, gross_size};
    PublishUse();
    return header + 1;
}

// The block gets no PieceHeader, so Nexus_Walk does not cover it.
void* TakeOverflowBlock(uint32_t gross_size, NexusFill fill) {
    if (nexus.overflow.size() == kMaxOverflowBlocks) {
        Err_Raise(kErrNexusTooSmall, {}, static_cast<int32_t>(gross_size / 1024));
        return nullptr;
    }
    void* data = fill == NexusFill::kClear ? Mem_AllocZero(gross_size, "NXO") : Mem_Alloc(gross_size, "NXO");
    if (!data) return nullptr;
    nexus.overflow.push_back({data, gross_size});
    nexus.overflow_bytes += gross_size;
    PublishUse();
    return data;
}

void MoveTop(uint32_t top, NexusFill fill) {
    top = std::min(top, nexus.size - nexus.bottom);
    // Only a shrinking top has bytes to clear: with size 1000, going from 300 to 100 clears 200
    // bytes at offset 700.
    if (top < nexus.top) Clear(nexus.size - nexus.top, nexus.top - top, fill);
    nexus.top = top;
    PublishUse();
}

void DropTemporary(NexusFill fill) {
    if (const auto top = std::exchange(nexus.top_before_temporary, std::nullopt)) MoveTop(*top, fill);
}

}  // namespace

bool Nexus_Init(size_t size) {
    // The old arena goes first, so a failure leaves none. Room is then 0, and Nexus_Alloc turns to
    // the heap.
    Nexus_Free();
    nexus.base = static_cast<uint8_t*>(Mem_TryAlloc(size, "NEX"));
    if (!nexus.base) {
        Err_Raise(kErrNotEnoughMemory, {}, static_cast<int32_t>(size >> 20));
        return false;
    }
    nexus.size = size;
    ev::max_nexus = static_cast<var>(size);
    return true;
}

void Nexus_Free() {
    // Frees the overflow blocks, whose pointers the reset below would lose.
    Nexus_Release({}, NexusFill::kKeep);
    Mem_Free(nexus.base);
    nexus = {};
    PublishUse();
}

void* Nexus_Alloc(size_t size, NexusFill fill) {
    if (size == 0) return nullptr;
    const uint32_t gross_size = GrossSize(size);
    if (gross_size > nexus.Room()) return TakeOverflowBlock(gross_size, fill);
    nexus.bottom += gross_size;
    return MakePiece(nexus.bottom - gross_size, gross_size, fill);
}

NexusMark Nexus_Mark() { return {nexus.bottom, nexus.overflow.size()}; }

bool Nexus_Release(NexusMark mark, NexusFill fill) {
    // Both parts are checked before anything changes, so a refused mark leaves the arena as it
    // was.
    if (mark.level > nexus.bottom || mark.overflow_blocks > nexus.overflow.size()) return false;
    Clear(mark.level, nexus.bottom - mark.level, fill);
    nexus.bottom = mark.level;
    for (; nexus.overflow.size() > mark.overflow_blocks; nexus.overflow.pop_back()) {
        nexus.overflow_bytes -= nexus.overflow.back().gross_size;
        Mem_Free(nexus.overflow.back().data);
    }
    PublishUse();
    return true;
}

void* Nexus_TempAlloc(size_t size, NexusFill fill) {
    // Dropped before Room is asked, so that its bytes count as free. A request that then fails has
    // still given up the earlier piece.
    DropTemporary(fill);
    const uint32_t gross_size = GrossSize(size);
    if (gross_size > nexus.Room()) {
        Err_Raise(kErrNexusTooSmall, {}, static_cast<int32_t>(gross_size));
        return nullptr;
    }
    nexus.top_before_temporary = nexus.top;
    nexus.top += gross_size;
    return MakePiece(nexus.size - nexus.top, gross_size, fill);
}

uint32_t Nexus_TopMark() {
    DropTemporary(NexusFill::kClear);
    return nexus.top;
}

void Nexus_SetTop(uint32_t top, NexusFill fill) {
    DropTemporary(fill);
    MoveTop(top, fill);
}

bool Nexus_Walk() {
    for (uint32_t offset = 0; offset < nexus.bottom;) {
        const auto& [marker, gross_size] = *reinterpret_cast<const PieceHeader*>(nexus.base + offset);
        // A gross size is a multiple of 16 plus the 8-byte header: 20 bytes become 32 + 8 = 40,
        // and 40 % 16 is 8. This also rules out 0, on which the loop would never advance.
        if (marker != kPieceMarker || gross_size % 16 != sizeof(PieceHeader) || gross_size > nexus.bottom - offset) {
            return false;
        }
        offset += gross_size;
    }
    return true;
}

}  // namespace tesmar
