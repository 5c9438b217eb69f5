// The level arena, or nexus: one large block from whose bottom level data is taken piece by piece and given back all at
// once. Its top end holds one temporary piece at a time. When it is full, pieces come from the heap instead.
//
// Pieces are aligned to 4 bytes only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmar {

/// Whether memory is cleared as it is taken or given back.
enum class NexusFill { kClear, kKeep };

/// A state to return to. The default is the empty arena.
struct NexusMark {
    uint32_t level = 0;            ///< Bytes in use at the bottom.
    uint32_t overflow_blocks = 0;  ///< Pieces that had come from the heap.
};

/// Takes an arena of `size` bytes from the heap in place of any earlier one; false after an error.
bool Nexus_Init(size_t size);

/// Gives the arena and its overflow blocks back to the heap.
void Nexus_Free();

/// A piece that lives until the arena returns to an earlier mark. Null for size 0, and after an aborting error.
void* Nexus_Alloc(size_t size, NexusFill fill = NexusFill::kClear);

/// `count` cleared records; a count too large to multiply is out of memory.
template <class T>
T* Nexus_AllocArray(size_t count) {
    return static_cast<T*>(Nexus_Alloc(count <= SIZE_MAX / sizeof(T) ? count * sizeof(T) : SIZE_MAX));
}

/// The present state.
NexusMark Nexus_Mark();

/// Gives back everything taken since the mark. Does nothing, and returns false, if the arena is already below it.
bool Nexus_Release(NexusMark mark, NexusFill fill = NexusFill::kClear);

/// A piece that is valid until the next call of this function or the two below. Null after an aborting error.
void* Nexus_TempAlloc(size_t size, NexusFill fill = NexusFill::kClear);

/// Gives back the temporary piece and returns the bytes in use at the top.
uint32_t Nexus_TopMark();

/// Gives back the temporary piece and sets the bytes in use at the top, as far as there is room.
void Nexus_SetTop(uint32_t top, NexusFill fill = NexusFill::kClear);

/// Walks the pieces and returns whether all their headers are intact.
bool Nexus_Walk();

}  // namespace tesmar
