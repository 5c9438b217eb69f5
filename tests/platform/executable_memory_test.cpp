#include "platform/executable_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tesmar {
namespace {

/// Writes "mov eax, value; ret".
void WriteReturn(std::span<uint8_t> code, int value) {
    code[0] = 0xB8;
    std::memcpy(&code[1], &value, sizeof value);
    code[5] = 0xC3;
    FlushCode(code);
}

int Call(std::span<uint8_t> code) { return reinterpret_cast<int (*)()>(code.data())(); }

TEST(CodeHeap, PiecesAcrossSeveralChunksKeepTheirOwnCode) {
    CodeHeap heap;
    std::vector<std::span<uint8_t>> pieces;
    for (int i = 0; i < 300; ++i) WriteReturn(pieces.emplace_back(heap.Allocate(i == 100 ? 200'000 : 6 + i * 3)), i);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(Call(pieces[i]), i);
}

TEST(CodeHeap, AFreedPieceIsReusedAndRunsItsNewCode) {
    CodeHeap heap;
    const auto first = heap.Allocate(20);
    WriteReturn(first, 1);
    EXPECT_EQ(Call(first), 1);
    heap.Free(first);

    const auto second = heap.Allocate(24);
    EXPECT_EQ(second.data(), first.data());
    WriteReturn(second, 2);
    EXPECT_EQ(Call(second), 2);
}

TEST(CodeHeap, RefusesWhatCannotFit) {
    CodeHeap heap;
    EXPECT_TRUE(heap.Allocate(SIZE_MAX).empty());
    EXPECT_TRUE(heap.Allocate(SIZE_MAX - 2 * kPageSize).empty());
}

}  // namespace
}  // namespace tesmar
