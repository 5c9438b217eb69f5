// The LZSS stream format, against streams worked out by hand, and the coder's bounds.
#include "base/lzss.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tesmar {
namespace {

std::string Decoded(const Bytes& packed, size_t capacity = 200) {
    Bytes out(capacity);
    out.resize(Lzss_Decode(out, packed));
    return std::string(AsText(out));
}

Bytes RandomBytes(size_t size, unsigned alphabet) {
    std::mt19937 random(alphabet);
    Bytes data(size);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % alphabet);
    return data;
}

TEST(Lzss, EncodesKnownStreams) {
    EXPECT_EQ(Lzss_Encode({}), Bytes());
    EXPECT_EQ(Lzss_Encode(AsBytes("abcdefghi")), (Bytes{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}));
    // The flag byte 0x07 announces three literals, lowest bit first, and its clear fourth bit a
    // pair. 0xEE and the high half of 0xF3 give ring position 0xFEE, where writing began; the low
    // half 3 means 3 + 3 = 6 bytes, so the copy overlaps itself.
    EXPECT_EQ(Lzss_Encode(AsBytes("abcabcabc")), (Bytes{0x07, 'a', 'b', 'c', 0xEE, 0xF3}));
    // After one literal 99 bytes are left. A pair covers at most 18, so six are needed, and the
    // seven items share one flag byte.
    EXPECT_EQ(Lzss_Encode(AsBytes(std::string(100, 'x'))).size(), 1u + 1 + 6 * 2);
}

TEST(Lzss, DecodesKnownStreams) {
    EXPECT_EQ(Decoded({0x01, 'x', 0xEE, 0xF2}), "xxxxxx");
    // Ring position 0 reads as blanks before it is written, but 0xFFA, past the starting position,
    // reads as zeros.
    EXPECT_EQ(Decoded({0x00, 0x00, 0x01}), "    ");
    EXPECT_EQ(Decoded({0x00, 0xFA, 0xF0}), std::string(3, '\0'));
}

TEST(Lzss, DecodingStopsAtEitherEnd) {
    EXPECT_EQ(Decoded({0x01, 'x', 0xEE, 0xFF}, 4), "xxxx");
    EXPECT_EQ(Decoded({0x01, 'x', 0xEE}), "x");
    EXPECT_FALSE(Lzss_DecodeExact(Bytes{0x01, 'x'}, 2));
    EXPECT_FALSE(Lzss_DecodeExact(Bytes{0x01, 'x'}, SIZE_MAX));
}

TEST(Lzss, RoundTripsAcrossManyTurnsOfTheRing) {
    for (unsigned alphabet : {1, 2, 5, 256}) {
        const Bytes data = RandomBytes(30000, alphabet);
        const Bytes packed = Lzss_Encode(data, 0x5A);
        EXPECT_EQ(Lzss_DecodeExact(packed, data.size(), 0x5A), data) << alphabet;
        EXPECT_NE(Lzss_DecodeExact(packed, data.size()), data);
    }
}

TEST(Lzss, FindsEveryRepeatThatTheRingStillHolds) {
    const Bytes noise = RandomBytes(4000, 256);
    ByteWriter data;
    for (int i = 0; i < 10; ++i) data.Append(noise);
    // The noise is shorter than the ring of 4096, so the nine copies after the first, 36000 bytes,
    // can become 2000 pairs of 18. At 17 bits each, flag included, that is 4250 bytes.
    EXPECT_LE(Lzss_Encode(data.Data()).size(), Lzss_EncodeBound(4000) + 36000 / 18 * 17 / 8 + 3);
}

TEST(Lzss, EncodingNeedsExactlyItsPackedSize) {
    const Bytes data = RandomBytes(100, 256);
    Bytes out(Lzss_Encode(data).size());
    EXPECT_EQ(Lzss_EncodeKeyed(out, data, 0), out.size());
    Bytes smaller(out.size() - 1);
    EXPECT_FALSE(Lzss_EncodeKeyed(smaller, data, 0));
}

}  // namespace
}  // namespace tesmar
