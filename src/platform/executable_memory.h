// Memory for generated code.
//
// Code gets pages of its own: a store into a page that holds code stalls a processor and costs an emulator thousands of
// times an ordinary store. So never keep anything here that changes while the code runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace tesmar {

inline constexpr size_t kPageSize = 4096;

/// Whole, zeroed pages that can be read, written and run. For a module that lays out its own data and code pages.
class ExecutablePages {
public:
    ExecutablePages() = default;

    /// At least `size` bytes from the start of a page; empty if the system has none left.
    explicit ExecutablePages(size_t size);

    uint8_t* Data() const { return pages_.get(); }
    size_t Size() const { return pages_ ? size_ : 0; }
    explicit operator bool() const { return pages_ != nullptr; }

private:
    struct Free {
        void operator()(uint8_t* pages) const;
    };
    std::unique_ptr<uint8_t, Free> pages_;
    size_t size_ = 0;
};

/// Many small pieces of code in shared pages, all freed with the heap.
class CodeHeap {
public:
    /// Room for `size` bytes of code, aligned to 16; empty if the system has none left.
    std::span<uint8_t> Allocate(size_t size);

    /// Gives back a piece exactly as Allocate returned it.
    void Free(std::span<uint8_t> piece);

private:
    std::vector<ExecutablePages> chunks_;
    std::span<uint8_t> unused_;                      // the rest of the newest chunk
    std::map<size_t, std::vector<uint8_t*>> freed_;  // by rounded size
};

/// Call after writing code and before running it.
void FlushCode(std::span<const uint8_t> code);

}  // namespace tesmar
