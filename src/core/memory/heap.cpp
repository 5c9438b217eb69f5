// Blocks come from the C library. The live ones are kept in a hash table by address, so that the cost of allocating and
// freeing does not depend on how many there are.
#include "core/memory/heap.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "core/diag/log.h"

namespace tesmar {
namespace {

constexpr size_t kMaxBlocks = 0x80000;
constexpr size_t kLargestRequest = 0x7FFFFFF0;
constexpr DWORD kLeakReportPauseMs = 2000;

struct BlockHeader {
    char tag[3];
    char mark;
};

struct Block {
    void* data = nullptr;  // Just behind the header.
    size_t gross_size = 0;
};

BlockHeader* HeaderOf(const Block& block) { return static_cast<BlockHeader*>(block.data) - 1; }

size_t GrossSize(size_t size) { return (size + sizeof(BlockHeader) + 3) & ~size_t{3}; }

/// Open addressing with linear probing, at most half full.
class BlockTable {
public:
    size_t Count() const { return count_; }
    size_t Bytes() const { return bytes_; }

    Block* Find(const void* data) {
        if (!data || slots_.empty()) return nullptr;
        Block& slot = Probe(data);
        return slot.data ? &slot : nullptr;
    }

    /// Makes sure that the next Insert has room; false if it cannot have any.
    bool Reserve() {
        if (count_ == kMaxBlocks) return false;
        if (count_ < slots_.size() / 2) return true;
        try {
            const auto old = std::exchange(slots_, std::vector<Block>(slots_.empty() ? 1024 : slots_.size() * 2));
            for (const Block& block : old) {
                if (block.data) Probe(block.data) = block;
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void Insert(Block block) {
        Probe(block.data) = block;
        ++count_;
        bytes_ += block.gross_size;
    }

    /// Closes the gap by moving back every later entry of the run that would otherwise become unreachable.
    void Erase(Block* slot) {
        --count_;
        bytes_ -= slot->gross_size;
        const size_t mask = slots_.size() - 1;
        auto gap = static_cast<size_t>(slot - slots_.data());
        for (size_t at = (gap + 1) & mask; slots_[at].data; at = (at + 1) & mask) {
            if (((at - Home(slots_[at].data)) & mask) >= ((at - gap) & mask))
                slots_[std::exchange(gap, at)] = slots_[at];
        }
        slots_[gap] = {};
    }

    std::vector<Block> LiveBlocks() const {
        std::vector<Block> blocks = slots_;
        std::erase_if(blocks, [](const Block& block) { return !block.data; });
        return blocks;
    }

private:
    /// Fibonacci hashing: the top bits of the product depend on every bit of the address.
    size_t Home(const void* data) const {
        const uint32_t mixed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data) >> 3) * 0x9E3779B9u;
        return static_cast<size_t>(uint64_t{mixed} * slots_.size() >> 32);
    }

    Block& Probe(const void* data) {
        size_t at = Home(data);
        while (slots_[at].data && slots_[at].data != data) at = (at + 1) & (slots_.size() - 1);
        return slots_[at];
    }

    std::vector<Block> slots_;
    size_t count_ = 0;
    size_t bytes_ = 0;
};

/// Never destroyed: other modules' static owners may still free their blocks while the library unloads.
union Heap {
    constexpr Heap() : table() {}
    ~Heap() {}
    BlockTable table;
};
constinit Heap heap;

void* OutOfMemory() {
    Err_Raise(kErrOutOfMemory);
    return nullptr;
}

}  // namespace

void* Mem_Alloc(size_t size, const char* tag) {
    void* data = Mem_TryAlloc(size, tag);
    return data ? data : OutOfMemory();
}

void* Mem_TryAlloc(size_t size, const char* tag) {
    if (size > kLargestRequest || !heap.table.Reserve()) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(GrossSize(size)));
    if (!header) return nullptr;
    *header = {.mark = 'w'};
    Str_View(tag).copy(header->tag, sizeof header->tag);
    heap.table.Insert({header + 1, GrossSize(size)});
    return header + 1;
}

void* Mem_AllocZero(size_t size, const char* tag) {
    void* data = Mem_Alloc(size, tag);
    // The padding too: a text argument is told from a STRING by its first four bytes.
    return data ? std::memset(data, 0, GrossSize(size) - sizeof(BlockHeader)) : nullptr;
}

char* Mem_CopyText(std::string_view text, const char* tag) {
    auto* copy = static_cast<char*>(Mem_AllocZero(text.size() + 1, tag));
    if (copy) text.copy(copy, text.size());
    return copy;
}

void* Mem_Realloc(void* data, size_t size) {
    Block* block = heap.table.Find(data);
    if (!block) {
        Err_RaiseInScript(kErrInvalidFree);
        return nullptr;
    }
    if (size > kLargestRequest) return OutOfMemory();
    auto* header = static_cast<BlockHeader*>(std::realloc(HeaderOf(*block), GrossSize(size)));
    if (!header) return OutOfMemory();
    heap.table.Erase(block);
    heap.table.Insert({header + 1, GrossSize(size)});
    return header + 1;
}

void Mem_Free(const void* data) {
    if (!data) return;
    Block* block = heap.table.Find(data);
    if (!block) return Err_RaiseInScript(kErrInvalidFree);
    std::free(HeaderOf(*block));
    heap.table.Erase(block);
}

bool Mem_IsBlock(const void* pointer) { return heap.table.Find(pointer); }

size_t Mem_BytesInUse() { return heap.table.Bytes(); }

size_t Mem_BlockCount() { return heap.table.Count(); }

void Mem_Reset() {
    for (const Block& block : heap.table.LiveBlocks()) std::free(HeaderOf(block));
    heap.table = {};
}

void Mem_ReportLeaks() {
    if (heap.table.Count() == 0) return;
    int number = 0;
    for (const Block& block : heap.table.LiveBlocks()) {
        const std::string tag(Str_Field(HeaderOf(block)->tag));
        if (tag == "SYS") {
            Mem_Free(block.data);
        } else {
            Status_Print("\nUnfreed: %d, %s, %dkb", number++, tag.c_str(), static_cast<int>(block.gross_size / 1024));
        }
    }
    Sleep(kLeakReportPauseMs);
}

void* Mem_GlobalAlloc(size_t size) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    return memory ? GlobalLock(memory) : nullptr;
}

void Mem_GlobalFree(void* block) {
    if (!block) return;
    const HGLOBAL memory = GlobalHandle(block);
    GlobalUnlock(memory);
    GlobalFree(memory);
}

}  // namespace tesmar
