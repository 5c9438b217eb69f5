/*
 * Feeds messages of chosen sizes to an outgoing batch and records each packet that reaches its
 * callback, which shows when a packet leaves: at a change of target or flags, once it is full, or
 * at a flush.
 */
#include "net/wire/batch.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

struct Sent {
    int32_t target, flags;
    size_t size;
    bool operator==(const Sent&) const = default;
};

class BatchTest : public testing::Test {
protected:
    void Message(int32_t target, int32_t flags, size_t size, size_t packet_size = 256) {
        batch.Aim(target, flags, packet_size);
        batch.Writer().PutBytes(Bytes(size, 1));
    }

    std::vector<Sent> sent;
    OutgoingBatch batch{[this](int32_t target, int32_t flags, ByteSpan packet) {
        sent.push_back({target, flags, packet.size()});
    }};
};

TEST_F(BatchTest, OnePacketForEachRunOfOneTarget) {
    Message(11, kReliable, 10);
    Message(11, kReliable, 10);
    Message(11, kReliable, 10);
    EXPECT_TRUE(sent.empty());
    Message(12, kReliable, 10);
    EXPECT_EQ(sent, (std::vector<Sent>{{11, kReliable, 30}}));
    Message(12, 0, 5);
    // kKeepTarget sends what is pending and leaves the target at 12; with nothing pending, the
    // second call sends no empty packet.
    batch.Aim(0, kKeepTarget, 256);
    EXPECT_EQ(sent, (std::vector<Sent>{{11, kReliable, 30}, {12, kReliable, 10}, {12, 0, 5}}));
    EXPECT_EQ(batch.Target(), 12);
    batch.Aim(0, kKeepTarget, 256);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(BatchTest, AFullPacketLeavesBeforeTheNextMessage) {
    Message(0, 0, 120, 100);
    // The limit is applied when the next message is aimed, so the 120 bytes leave whole and the 10
    // stay pending.
    Message(0, 0, 10, 100);
    EXPECT_EQ(sent, (std::vector<Sent>{{0, 0, 120}}));
}

TEST_F(BatchTest, OnlyTheReliableBitReachesTheSender) {
    Message(3, 0x208, 4);
    batch.Flush();
    EXPECT_EQ(sent, (std::vector<Sent>{{3, kReliable, 4}}));
}

}  // namespace
}  // namespace tesmar::net
