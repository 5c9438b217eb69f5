/*
 * Checks that packing and unpacking with one key give back the same bytes, that a wrong key or a
 * bad size gives no value, and how the statistics weigh packets.
 */
#include "net/wire/packing.h"

#include <gtest/gtest.h>

#include <random>

namespace tesmar::net {
namespace {

Bytes Mixed(size_t zeros, size_t random) {
    // The zeros compress well and the random bytes hardly at all; the fixed seed gives the same
    // bytes in each run.
    Bytes bytes(zeros, 0);
    std::mt19937 generator(7);
    for (size_t i = 0; i < random; ++i) bytes.push_back(static_cast<uint8_t>(generator()));
    return bytes;
}

TEST(Packing, RoundTripsAndChecksTheKey) {
    const PackingKey key{5 * 1024, 4000};
    const Bytes raw = Mixed(20000, 20000);
    const Bytes packet = Packing_Pack(raw, key);
    EXPECT_LT(packet.size(), raw.size());
    EXPECT_EQ(Packing_Unpack(packet, key), raw);

    EXPECT_EQ(Packing_Unpack(packet, {6 * 1024, 4000}), std::nullopt);
    EXPECT_EQ(Packing_Unpack(packet, {5 * 1024, 4004}), std::nullopt);
}

TEST(Packing, RefusesShortAndOversizedPackets) {
    const PackingKey key{1, 0};
    EXPECT_EQ(Packing_Unpack(Bytes{}, key), std::nullopt);
    EXPECT_EQ(Packing_Unpack(Bytes{0x12, 0x34}, key), std::nullopt);
    // Zeros pack tightly, so a packet far below the limit can unpack to far above it.
    EXPECT_EQ(Packing_Unpack(Packing_Pack(Bytes(kLargestPacket + 100), key), key), std::nullopt);
    // A packet that unpacks to exactly kLargestPacket is still accepted.
    const Bytes largest(kLargestPacket, 0);
    EXPECT_EQ(Packing_Unpack(Packing_Pack(largest, key), key), largest);
}

TEST(CompressionStats, CountsOnlyPacketsOfSomeSize) {
    CompressionStats stats;
    stats.Add(31, 500);
    EXPECT_EQ(stats.Percent(), 0);
    stats.Add(100, 201);
    EXPECT_NEAR(stats.Percent(), 100, 0.01);
    // From 400 to 1200 is 800 more, or 200 percent; the tolerance of 1 leaves room for the earlier
    // packet.
    for (int i = 0; i < 100; ++i) stats.Add(400, 1200);
    EXPECT_NEAR(stats.Percent(), 200, 1);
}

}  // namespace
}  // namespace tesmar::net
