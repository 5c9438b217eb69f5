// The tagged heap, the level arena and record pools.
#include <algorithm>
#include <random>

#include "core/memory/nexus.h"
#include "core/memory/pool.h"
#include "core_fixture.h"

namespace tesmar {
namespace {

using Heap = CoreTest;
using Nexus = CoreTest;

// A block counts its data plus the four bytes in front that hold the tag, rounded up to four. The
// empty block counts 4; "four" with its terminator takes 5 + 4 = 9 and counts 12.
TEST_F(Heap, CountsGrossSizesAndKeepsTagsThroughAResize) {
    EXPECT_NE(Mem_Alloc(0, nullptr), nullptr);
    char* text = Mem_CopyText("four", "TXT");
    EXPECT_EQ(Mem_BytesInUse(), 4u + 12);
    text = static_cast<char*>(Mem_Realloc(text, 100000));
    EXPECT_STREQ(text - 4, "TXTwfour");
    EXPECT_EQ(Mem_BytesInUse(), 4u + 100004);
    EXPECT_EQ(Mem_BlockCount(), 2u);
}

TEST_F(Heap, ReportsPointersThatAreNotItsOwn) {
    auto* block = static_cast<char*>(Mem_Alloc(8, "TST"));
    // A pointer into the middle of a block is refused and the block itself stays valid, so the
    // free below is silent.
    EXPECT_FALSE(Mem_Realloc(block + 4, 16));
    EXPECT_EQ(TakeBoxes(), "Malfunction W1516: Invalid pointer freed -  [Cancel]");
    Mem_Free(block);
    Mem_Free(nullptr);
    EXPECT_EQ(TakeBoxes(), "");
    // A second free must leave the counters alone, since subtracting the size again would wrap the
    // unsigned byte count.
    Mem_Free(block);
    EXPECT_NE(TakeBoxes(), "");
    EXPECT_EQ(Mem_BytesInUse(), 0u);
}

// Adding four bytes to SIZE_MAX - 2 would wrap to 1, and 0x40000001 elements of four bytes come to
// 4 in a 32-bit size.
TEST_F(Heap, ASizeThatWouldWrapIsOutOfMemory) {
    EXPECT_FALSE(Mem_AllocZero(SIZE_MAX - 2, "TST"));
    EXPECT_EQ(TakeBoxes(), "Error E1005: Out of memory");
    EXPECT_FALSE(Mem_AllocArray<uint32_t>(0x40000001, "TST"));
}

TEST_F(Heap, FindsEveryBlockInWhateverOrderOthersGo) {
    std::vector<void*> blocks(20000);
    std::mt19937 random(1);
    for (void*& block : blocks) block = Mem_Alloc(random() % 200, "TST");
    std::ranges::shuffle(blocks, random);
    for (void* block : blocks) Mem_Free(block);
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Nexus, HandsOutClearedPiecesAndNoticesOverruns) {
    ASSERT_TRUE(Nexus_Init(1000));
    EXPECT_FALSE(Nexus_Alloc(0));
    const NexusMark start = Nexus_Mark();
    auto* piece = static_cast<char*>(Nexus_Alloc(16));
    // A piece costs its size rounded up to 16, plus 8: 16 gives 24, and 17 gives 32 + 8 = 40.
    EXPECT_EQ(Nexus_Alloc(17), piece + 24);
    EXPECT_EQ(ev::nexus, 24 + 40);
    EXPECT_TRUE(Nexus_Walk());
    std::fill_n(piece, 17, 'x');
    EXPECT_FALSE(Nexus_Walk());

    const NexusMark stale = Nexus_Mark();
    // kKeep leaves the 'x' bytes in place, so the zero read back below shows that Nexus_Alloc
    // clears the piece itself. The stale mark now lies above the top.
    EXPECT_TRUE(Nexus_Release(start, NexusFill::kKeep));
    EXPECT_FALSE(Nexus_Release(stale));
    EXPECT_EQ(Nexus_Alloc(1), piece);
    EXPECT_EQ(piece[0], 0);
}

TEST_F(Nexus, AReleaseFreesOnlyTheOverflowAfterItsMark) {
    ASSERT_TRUE(Nexus_Init(100));
    // 200 bytes do not fit into 100, so the piece comes from the tagged heap, yet it still counts
    // in ev::nexus as 208 + 8 = 216.
    void* before = Nexus_Alloc(200);
    const NexusMark mark = Nexus_Mark();
    void* after = Nexus_Alloc(200);
    Nexus_Release(mark);
    EXPECT_TRUE(Mem_IsBlock(before));
    EXPECT_FALSE(Mem_IsBlock(after));
    EXPECT_EQ(ev::nexus, 216);
    Nexus_Free();
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Nexus, TemporariesShareOnePlaceAndMustFit) {
    ASSERT_TRUE(Nexus_Init(100));
    void* first = Nexus_TempAlloc(60);
    EXPECT_EQ(Nexus_TempAlloc(60), first);
    // The temporary stays reserved: its 64 + 8 = 72 bytes leave 28 of the 100, so this piece
    // overflows to the heap and the top mark stays at 0.
    EXPECT_TRUE(Mem_IsBlock(Nexus_Alloc(60)));
    EXPECT_EQ(Nexus_TopMark(), 0u);
    // Temporaries do not overflow to the heap. 100 bytes need 112 + 8 = 120, the number in the
    // message.
    EXPECT_FALSE(Nexus_TempAlloc(100));
    EXPECT_EQ(TakeBoxes(), "Error E1201: Nexus too small (120)");
}

TEST_F(Nexus, TooMuchOverflowAborts) {
    int pieces = 0;
    while (Nexus_Alloc(3000)) ++pieces;
    EXPECT_EQ(pieces, 9001);
    EXPECT_EQ(TakeBoxes(), "Error E1201: Nexus too small (2)");
}

TEST_F(Nexus, SaysHowMuchItCouldNotGet) {
    EXPECT_FALSE(Nexus_Init(3000u << 20));
    EXPECT_EQ(TakeBoxes(), "Error E1004: Not enough memory (3000 MB required)!");
}

struct PoolOfFour : testing::Test {
    PoolOfFour() { Pool_Init(pool); }

    PoolRecord records[4] = {};
    void* slots[4];
    Pool pool = {.base = reinterpret_cast<uint8_t*>(records), .count = 4, .size = sizeof(PoolRecord), .slots = slots};
};

TEST_F(PoolOfFour, ADictatedRecordMustBeFreeAndLeavesTheRestInOrder) {
    EXPECT_EQ(Pool_TakeAt(pool, Handle_Make(ObjectKind::kEntity, 2)), &records[2]);
    EXPECT_FALSE(Pool_TakeAt(pool, 2));
    EXPECT_FALSE(Pool_TakeAt(pool, 4));
    EXPECT_EQ(Pool_TakeAt(pool, 3), &records[3]);
    // The last argument is the record to free and the one before it is its predecessor in the used
    // list, where the newest record comes first. The result is the record that follows, here none.
    EXPECT_EQ(Pool_Release(pool, &records[3], &records[2]), nullptr);
    EXPECT_EQ(Pool_TakeAt(pool, 0), &records[0]);
    // The freed record 2 went to the front of the free list, ahead of record 1, which never left
    // it.
    EXPECT_EQ(Pool_Take(pool), &records[2]);
    EXPECT_EQ(Pool_Take(pool), &records[1]);
    EXPECT_FALSE(Pool_Take(pool));
}

TEST_F(PoolOfFour, APurgeFreesMarkedRecordsAndTheirSlots) {
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Pool_SetSlot(pool, Pool_Take(pool), Handle_Make(ObjectKind::kEntity, i)));
    EXPECT_FALSE(Pool_SetSlot(pool, &records[0], 4));
    // The marked records surround the survivor, so the purge has to unlink both at the ends of the
    // used list and inside it.
    for (int i : {0, 2, 3}) Pool_MarkRemoved(&records[i]);
    Pool_PurgeRemoved(pool);
    EXPECT_EQ(pool.in_use, 1u);
    EXPECT_EQ(pool.used, &records[1]);
    EXPECT_EQ(records[1].next, nullptr);
    EXPECT_EQ(std::ranges::count(slots, nullptr), 3);
    EXPECT_TRUE(Pool_IsUsed(pool, &records[1]));
    EXPECT_FALSE(Pool_IsUsed(pool, &records[2]));
    // An address inside a record leads back to the start of that record; one past the last record
    // is refused.
    EXPECT_EQ(Pool_CheckPointer(pool, &records[1].next), &records[1]);
    EXPECT_FALSE(Pool_CheckPointer(pool, records + 4));
}

}  // namespace
}  // namespace tesmar
