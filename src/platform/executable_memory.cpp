#include "platform/executable_memory.h"

#include <windows.h>

#include <algorithm>

namespace tesmar {
namespace {

constexpr size_t kCodeAlignment = 16;
constexpr size_t kChunkSize = 64 * 1024;  // the system reserves no less

/// Gives 0 where the result would not fit.
size_t RoundUp(size_t size, size_t step) { return (size + step - 1) / step * step; }

}  // namespace

ExecutablePages::ExecutablePages(size_t size) : size_(RoundUp(size, kPageSize)) {
    pages_.reset(static_cast<uint8_t*>(VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE)));
}

void ExecutablePages::Free::operator()(uint8_t* pages) const { VirtualFree(pages, 0, MEM_RELEASE); }

std::span<uint8_t> CodeHeap::Allocate(size_t size) {
    const size_t rounded = RoundUp(size, kCodeAlignment);
    if (rounded == 0) return {};

    if (auto pieces = freed_.find(rounded); pieces != freed_.end() && !pieces->second.empty()) {
        uint8_t* piece = pieces->second.back();
        pieces->second.pop_back();
        return {piece, size};
    }
    if (rounded > unused_.size()) {
        ExecutablePages chunk(std::max(rounded, kChunkSize));
        if (!chunk) return {};
        unused_ = {chunk.Data(), chunk.Size()};
        chunks_.push_back(std::move(chunk));
    }
    const std::span<uint8_t> piece = unused_.first(size);
    unused_ = unused_.subspan(rounded);
    return piece;
}

void CodeHeap::Free(std::span<uint8_t> piece) {
    if (!piece.empty()) freed_[RoundUp(piece.size(), kCodeAlignment)].push_back(piece.data());
}

void FlushCode(std::span<const uint8_t> code) { FlushInstructionCache(GetCurrentProcess(), code.data(), code.size()); }

}  // namespace tesmar
