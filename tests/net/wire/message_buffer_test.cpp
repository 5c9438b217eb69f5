/*
 * Checks the byte-level writer and reader that messages are built on, with little-endian integers
 * of fixed widths and texts ended by a zero byte. The writer clamps or cuts what does not fit, and
 * the reader marks an underrun once a value wants more bytes than are left.
 */
#include "net/wire/message_buffer.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

TEST(MsgWriter, ClampsEachWidth) {
    struct Case {
        void (MsgWriter::*put)(int32_t);
        int32_t value;
        Bytes bytes;
    };
    // 40000 becomes 32767, stored low byte first as FF 7F; if it wrapped instead, it would arrive
    // as a negative number.
    const Case cases[] = {
        {&MsgWriter::PutByte, 300, {0xFF}},
        {&MsgWriter::PutByte, -5, {0x00}},
        {&MsgWriter::PutShort, 40000, {0xFF, 0x7F}},
        {&MsgWriter::PutShort, -40000, {0x00, 0x80}},
        {&MsgWriter::PutShort, -1, {0xFF, 0xFF}},
        {&MsgWriter::PutInt24, 9000000, {0xFF, 0xFF, 0x7F}},
        {&MsgWriter::PutInt24, -9000000, {0x00, 0x00, 0x80}},
        {&MsgWriter::PutInt, -2, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        MsgWriter writer;
        (writer.*c.put)(c.value);
        EXPECT_EQ(Bytes(writer.Data().begin(), writer.Data().end()), c.bytes) << c.value;
    }
}

TEST(MsgReader, SignExtendsAndStopsAtTheEnd) {
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x34, 0x12};
    MsgReader reader(bytes);
    EXPECT_EQ(reader.GetInt24(), -1);
    EXPECT_EQ(reader.GetInt24(), 8388607);
    EXPECT_FALSE(reader.Underrun());
    // Two bytes left for four: a value cut short reads as zero.
    EXPECT_EQ(reader.GetInt(), 0);
    EXPECT_TRUE(reader.Underrun());
    EXPECT_EQ(reader.Available(), 0u);
}

TEST(MsgReader, ReadsALongTextInPieces) {
    Bytes bytes(5000, 'a');
    bytes.push_back(0);
    MsgReader reader(bytes);
    // The first piece takes 4095 of the 5001 bytes and no terminator; the second takes the other
    // 905 letters and the zero, so nothing underruns.
    EXPECT_EQ(reader.GetString().size(), kLongestWireText);
    EXPECT_EQ(reader.Available(), 906u);
    EXPECT_EQ(reader.GetString().size(), 905u);
    EXPECT_FALSE(reader.Underrun());
}

TEST(MsgReader, AnUnendedTextIsAnUnderrun) {
    const Bytes bytes = {'a', 'b'};
    MsgReader reader(bytes);
    EXPECT_EQ(reader.GetString(), "ab");
    EXPECT_TRUE(reader.Underrun());
}

TEST(MsgWriter, CutsTextsThatTheReaderWouldSplit) {
    MsgWriter writer;
    writer.PutString(std::string(5000, 'x'));
    // The extra byte is the terminator.
    EXPECT_EQ(writer.Size(), kLongestWireText + 1);
}

}  // namespace
}  // namespace tesmar::net
