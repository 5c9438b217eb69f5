// The bounds of the byte reader and writer.
#include "base/bytes.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

const Bytes kData = {1, 2, 3, 4, 'h', 'i', 0, 'x'};

TEST(ByteReader, ReadsBothByteOrdersAndTexts) {
    ByteReader reader(kData);
    EXPECT_EQ(reader.Peek<uint32_t>(), 0x04030201u);
    // Peek has not moved the reader, so the same four bytes are read again.
    EXPECT_EQ(reader.U32BigEndian(), 0x01020304u);
    EXPECT_EQ(reader.Text(), "hi");
    EXPECT_EQ(reader.FixedText(1), "x");
    EXPECT_TRUE(reader.Ok() && reader.AtEnd());
}

TEST(ByteReader, AFailureYieldsZerosAndLasts) {
    ByteReader reader(kData);
    // Two bytes are left, too few for a U32. Going back to the start does not lift the failure: U8
    // gives 0 although the first byte is 1, and a part taken now has failed too.
    reader.Skip(6);
    EXPECT_EQ(reader.U32(), 0u);
    reader.Seek(0);
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_FALSE(reader.Ok());
    EXPECT_FALSE(reader.Sub(0).Ok());

    ByteReader unterminated = ByteReader(kData).At(7);
    EXPECT_EQ(unterminated.Text(), "");
    EXPECT_FALSE(unterminated.Ok());
}

TEST(ByteReader, HugeCountsNeitherWrapNorAllocate) {
    // At four bytes each, the second count wraps to 4 in 32 bits and the third to 4 in 64 bits,
    // which would seem to fit into the 8 bytes.
    for (uint64_t count : {3ull, 0x40000001ull, 0x4000000000000001ull, ~0ull}) {
        ByteReader reader(kData);
        EXPECT_TRUE(reader.Array<uint32_t>(count).empty());
        EXPECT_FALSE(reader.Ok());
    }
    EXPECT_EQ(ByteReader(kData).Array<uint16_t>(2), (std::vector<uint16_t>{0x0201, 0x0403}));
}

TEST(ByteReader, PartsAreBoundedOnTheirOwn) {
    const ByteReader whole(kData);
    ByteReader part = whole.At(2, 2);
    EXPECT_EQ(part.U16(), 0x0403);
    part.U8();
    EXPECT_FALSE(part.Ok());
    EXPECT_TRUE(whole.At(8).Ok());
    EXPECT_FALSE(whole.At(9).Ok());
    EXPECT_FALSE(whole.At(4, ~0ull - 2).Ok());
}

TEST(ByteWriter, PatchesAndStopsAtItsLimit) {
    ByteWriter writer(8);
    writer.U32(0);
    // Padded with a zero to three bytes. With the 'x' the limit of 8 is reached, and the U16 that
    // fails leaves the data as it was.
    writer.FixedText("hi", 3);
    writer.Patch<uint32_t>(0, 0x04030201);
    writer.U8('x');
    EXPECT_TRUE(writer.Ok());
    writer.U16(0xFFFF);
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(writer.Data(), kData);
}

}  // namespace
}  // namespace tesmar
