/*
 * Encodes wire messages and decodes them again as a server or a client would, checking sizes,
 * round trips and how bad packets end. One reader runs through the packet message by message. A
 * kind that the receiver does not take is passed over and the rest is still read, while a cut
 * message or a bad count ends the packet. Messages decoded before that point are kept.
 */
#include "net/wire/messages.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

Bytes Encoded(const Message& message, const WireOptions& options = {}) {
    MsgWriter writer;
    Msg_Encode(writer, message, options);
    return {writer.Data().begin(), writer.Data().end()};
}

// An empty result from Msg_Decode ends the loop both at the packet's end and at a message that
// cannot be read, so tests tell the two apart by the number of messages.
std::vector<Message> DecodeAll(ByteSpan packet, Receiver receiver, const WireOptions& options = {}) {
    std::vector<Message> messages;
    MsgReader reader(packet);
    while (auto message = Msg_Decode(reader, receiver, options)) messages.push_back(std::move(*message));
    return messages;
}

/// Equal when they encode alike, which is all that a peer can tell.
void ExpectRoundTrip(const Message& message, Receiver receiver, const WireOptions& options = {}) {
    const Bytes bytes = Encoded(message, options);
    const std::vector<Message> back = DecodeAll(bytes, receiver, options);
    ASSERT_EQ(back.size(), 1u) << "kind " << int(bytes[0]);
    EXPECT_EQ(Encoded(back[0], options), bytes) << "kind " << int(bytes[0]);
}

TEST(Messages, FixedSizesOfTheWire) {
    struct Case {
        Message message;
        size_t size;
    };
    // Each size includes one byte for the kind. kSkill adds two numbers of two bytes and a value
    // of four, 9 in all; kVectorSkill has two more values, which makes 17.
    const Case cases[] = {
        {CreateAnswerMsg{7, -3}, 5},
        {RemoveMsg{7}, 3},
        {SoundMsg{7, 2, 128, -0x0E000001}, 10},
        {EffectMsg{40, 10, {1, 2, 3}, {4, 5, 6}}, 28},
        {SkillMsg{kSkill, 7, 148, {5}, {}}, 9},
        {SkillMsg{kVectorSkill, 7, 148, {5, 6, 7}, {}}, 17},
        {TimeStampMsg{1.5f}, 5},
        {RemoteCallMsg{-1, 40}, 7},
        {CreateNoticeMsg{7, 3}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encoded(c.message).size(), c.size);
        ExpectRoundTrip(c.message, Receiver::kClient);
    }
}

TEST(Messages, RoundTripInTheirDirection) {
    const Message from_clients[] = {
        JoinMsg{"Red", "Arena"},      CreateRequestMsg{"ball.mdl", {-8, 0, 802}, 40, -5},
        LevelRequestMsg{"arena.wmb"}, VariableMsg{3, {1, -2, 3}},
        StringMsg{4, "hello"},        ScriptVariableMsg{16, Bytes(300, 7)},
        DataMsg{Bytes(40000, 9)},     SkillMsg{kStringSkill, 2, 592, {}, "text"},
    };
    for (const Message& message : from_clients) ExpectRoundTrip(message, Receiver::kServer);

    // The kind combines the group with bits for the fields that go along, so the bits have to
    // match the fields filled in below.
    EntityGroupMsg type{
        .kind = kTypeGroup | EntityGroupMsg::kFile | EntityGroupMsg::kScale | EntityGroupMsg::kAttachment, .id = 9};
    type.file = "guard.mdl";
    type.attachment = "sword.mdl";
    type.scale = {1, 2, 3};
    EntityGroupMsg motion{
        .kind = kMotionGroup | EntityGroupMsg::kPosition | EntityGroupMsg::kPan | EntityGroupMsg::kFrame, .id = 9};
    motion.position = {802, -8, 0x7FFFFF};
    motion.angles = {24577, 0, 0};
    motion.frame = 3 * 1024;
    EntityGroupMsg look{.kind = kLookGroup | 0x3F, .id = -10};
    look.color = {1, 2, 3};
    look.flags = -1;
    for (const Message& message :
         {Message(type), Message(motion), Message(look), Message(JoinAnswerMsg{12, 77, "a"})}) {
        ExpectRoundTrip(message, Receiver::kClient);
    }
    // 0x7FFFFFFF does not fit the 24 bits of a narrow coordinate, so encoder and decoder must both
    // be told to use wide positions.
    motion.position = {102707, -1, 0x7FFFFFFF};
    ExpectRoundTrip(motion, Receiver::kClient, {.wide_positions = true});
}

TEST(Messages, GroundMotionCarriesTwoCoordinates) {
    EntityGroupMsg ground{.kind = kMotionGroup | EntityGroupMsg::kGround, .id = 1};
    // Kind, id and two coordinates of three bytes each; the third coordinate is left out.
    EXPECT_EQ(Encoded(ground).size(), 1u + 2 + 6);
}

TEST(Messages, ACutMessageEndsItsPacket) {
    Bytes packet = Encoded(RemoveMsg{1});
    const Bytes skill = Encoded(SkillMsg{kSkill, 2, 148, {5}, {}});
    // Without its last byte the skill message is dropped whole rather than delivered with a
    // partial value.
    packet.insert(packet.end(), skill.begin(), skill.end() - 1);
    EXPECT_EQ(DecodeAll(packet, Receiver::kServer).size(), 1u);
}

TEST(Messages, AClientCannotNameAnotherSender) {
    // A marker inside a client's packet is passed over with its four bytes, and what follows it is read as usual.
    Bytes packet = {kRemoteCall, 0x11, 0x22, 0x33, 0x44};
    const Bytes remove = Encoded(RemoveMsg{5});
    packet.insert(packet.end(), remove.begin(), remove.end());
    const std::vector<Message> messages = DecodeAll(packet, Receiver::kServer);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<SkippedMsg>(messages[0]));
    EXPECT_EQ(std::get<RemoveMsg>(messages[1]).id, 5);
}

TEST(Messages, UnknownKindsAreSingleBytes) {
    const Bytes packet = {0, 1, kJoinAnswer, kLevelComplete, 0x20};
    const std::vector<Message> messages = DecodeAll(packet, Receiver::kServer);
    ASSERT_EQ(messages.size(), 5u);
    for (const Message& message : messages) EXPECT_TRUE(std::holds_alternative<SkippedMsg>(message));
}

TEST(Messages, NegativeCountsEndThePacket) {
    // The count FF FF is -1 as a signed 16-bit number, and 00 80 in the next packet is -32768. The
    // data message's count, 40 9C, is 40000 and valid in itself, but only three bytes follow it.
    const Bytes variable = {kVariable, 1, 0, 0xFF, 0xFF, 1, 2, 3, 4};
    EXPECT_TRUE(DecodeAll(variable, Receiver::kServer).empty());
    const Bytes script_variable = {kScriptVariable, 0, 0, 0, 0, 0x00, 0x80};
    EXPECT_TRUE(DecodeAll(script_variable, Receiver::kClient).empty());
    const Bytes data_past_the_end = {kData, 0x40, 0x9C, 1, 2, 3};
    EXPECT_TRUE(DecodeAll(data_past_the_end, Receiver::kClient).empty());
}

TEST(Messages, OversizedValuesAreCutToTheirCount) {
    // A signed 16-bit count ends at 32767. The values beyond it must be dropped too, or their
    // bytes would be read as further messages.
    const Bytes bytes = Encoded(VariableMsg{1, std::vector<int32_t>(40000, 1)});
    const std::vector<Message> back = DecodeAll(bytes, Receiver::kServer);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::get<VariableMsg>(back[0]).values.size(), 32767u);
}

}  // namespace
}  // namespace tesmar::net
