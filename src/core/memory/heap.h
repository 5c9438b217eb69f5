// The tagged heap. Every block starts with three letters that name its owner and is entered in a table, so that freeing
// a stray pointer is an error message and not a damaged heap, and scripts can read how much is in use.
//
// Blocks are aligned to 4 bytes only. For the engine thread alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tesmar {

/// `size` bytes, not cleared; null after "Out of memory", which aborts the engine.
void* Mem_Alloc(size_t size, const char* tag);

/// Mem_Alloc for a caller that reports a failure itself.
void* Mem_TryAlloc(size_t size, const char* tag);

/// Mem_Alloc, cleared.
void* Mem_AllocZero(size_t size, const char* tag);

/// `count` cleared records; a count too large to multiply is out of memory.
template <class T>
T* Mem_AllocArray(size_t count, const char* tag) {
    return static_cast<T*>(Mem_AllocZero(count <= SIZE_MAX / sizeof(T) ? count * sizeof(T) : SIZE_MAX, tag));
}

/// A terminated copy of a text.
char* Mem_CopyText(std::string_view text, const char* tag);

/// Resizes a live block, which may move and keeps its tag. Null after an error, which leaves the block as it was.
void* Mem_Realloc(void* data, size_t size);

/// Frees a block. Null is ignored; anything else that is not a live block is reported and left alone.
void Mem_Free(const void* data);

/// Whether the pointer is that of a live block.
bool Mem_IsBlock(const void* pointer);

/// The bytes held by live blocks, headers included.
size_t Mem_BytesInUse();

/// The number of live blocks.
size_t Mem_BlockCount();

/// Frees every block that is still alive.
void Mem_Reset();

/// Frees the blocks tagged "SYS", which scripts need not free, lists all others and leaves time to read the list.
void Mem_ReportLeaks();

/// A locked, cleared block of Windows global memory, which has no tag.
void* Mem_GlobalAlloc(size_t size);

/// Frees a block of Mem_GlobalAlloc, or nothing for null.
void Mem_GlobalFree(void* block);

struct HeapDeleter {
    void operator()(const void* block) const { Mem_Free(block); }
};

/// Owns a block of the tagged heap.
template <class T>
using HeapPtr = std::unique_ptr<T, HeapDeleter>;

}  // namespace tesmar
