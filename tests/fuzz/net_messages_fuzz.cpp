// Any packet, from a client or a server, packed or not, decodes without harm, and what it decodes to is what its
// messages encode back to.
#include <cstdlib>

#include "fuzz.h"
#include "net/wire/messages.h"
#include "net/wire/packing.h"
#include "net/wire/peer_checks.h"

namespace tesmar {
namespace {

using namespace net;

// Seeds and FuzzOne must use the same key, or the packed seed would not unpack to the plain one.
constexpr PackingKey kKey{1024, 512};

Bytes Encoded(const std::vector<Message>& messages, const WireOptions& options) {
    MsgWriter writer;
    for (const Message& message : messages) Msg_Encode(writer, message, options);
    return {writer.Data().begin(), writer.Data().end()};
}

// Stops at the first message that can't be decoded and keeps those before it, so the rest of the
// packet is ignored.
std::vector<Message> DecodeAll(ByteSpan packet, Receiver receiver, const WireOptions& options) {
    std::vector<Message> messages;
    MsgReader reader(packet);
    while (auto message = Msg_Decode(reader, receiver, options)) messages.push_back(std::move(*message));
    return messages;
}

/// What a receiver asks of the names and offsets in a message before it uses them.
void CheckNames(const Message& message) {
    if (const auto* skill = std::get_if<SkillMsg>(&message)) {
        // The answers don't matter here; the calls only have to survive any offset. A vector takes
        // three values of 4 bytes, every other kind one.
        Wire_WritableField(skill->offset, skill->kind == kVectorSkill ? 12 : 4);
        Wire_StringField(skill->offset);
    }
    const std::string* name = nullptr;
    if (const auto* request = std::get_if<CreateRequestMsg>(&message)) name = &request->file;
    if (const auto* group = std::get_if<EntityGroupMsg>(&message)) name = &group->file;
    // With a separator or a colon left in it, a name from the network could point outside the
    // model folder.
    if (name && Wire_SafeModelName(*name).find_first_of("\\/:") != std::string::npos) std::abort();
}

// Compares the second encoding with the first and not with the packet, which may end in
// undecodable bytes or spell a message in another way than the encoder does.
void CheckStable(ByteSpan packet, Receiver receiver, const WireOptions& options) {
    const std::vector<Message> messages = DecodeAll(packet, receiver, options);
    for (const Message& message : messages) CheckNames(message);
    const Bytes once = Encoded(messages, options);
    if (Encoded(DecodeAll(once, receiver, options), options) != once) std::abort();
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
    MsgWriter writer;
    Msg_Encode(writer, JoinMsg{"Red", "Arena"}, {});
    Msg_Encode(writer, SkillMsg{kStringSkill, 2, 592, {}, "text"}, {});
    Msg_Encode(writer, EntityGroupMsg{.kind = kMotionGroup | 0x1F, .id = 4}, {});
    Msg_Encode(writer, DataMsg{Bytes(100, 3)}, {});
    const Bytes plain(writer.Data().begin(), writer.Data().end());
    return {plain, Packing_Pack(plain, kKey)};
}

void FuzzOne(ByteSpan input) {
    // The same bytes are tried as four cases, since both the receiver and the width of positions
    // change how they are read.
    for (const Receiver receiver : {Receiver::kServer, Receiver::kClient}) {
        for (const bool wide : {false, true}) CheckStable(input, receiver, {.wide_positions = wide});
    }
    if (const std::optional<Bytes> unpacked = Packing_Unpack(input, kKey))
        CheckStable(*unpacked, Receiver::kClient, {});
}

}  // namespace tesmar
