/*
 * Translates between message structs and their bytes, one message at a time. Decoding reads the
 * kind byte and then picks a reader by the receiving side, because the same kind can mean
 * different things in each direction; kinds common to both fall through to a shared reader.
 * Encoding visits the message variant and writes the same fields in the same order. Nothing on the
 * wire names or delimits a field, so any change to a reader here needs the matching change in
 * Encoder, and both ends must use equal WireOptions.
 */
#include "net/wire/messages.h"

#include <algorithm>

namespace tesmar::net {
namespace {

// The length is sent as a signed short and a negative one is refused on reading, so this is the
// most it can state.
constexpr size_t kLargestScriptVariable = 32767;
// Twice the reach of the other lengths, as this one is read back as unsigned.
constexpr size_t kLargestData = 65535;
// What follows the kind byte of a client's kRemoteCall: taken off the packet as a block and not
// interpreted.
constexpr int16_t kMarkerSize = 4;

std::array<int32_t, 3> GetCoordinates(MsgReader& reader) {
    // Braces evaluate their elements from left to right, which keeps the reads in wire order;
    // function arguments would not promise that.
    return {reader.GetInt24(), reader.GetInt24(), reader.GetInt24()};
}

std::array<int32_t, 3> GetInts(MsgReader& reader) { return {reader.GetInt(), reader.GetInt(), reader.GetInt()}; }

Bytes GetBlock(MsgReader& reader, size_t size) {
    // Comes before the allocation, so a length that the packet merely claims cannot reserve memory
    // for bytes that are not there. The failed test also marks the underrun, which makes
    // Msg_Decode drop the message.
    if (reader.Need(size)) return {};
    Bytes bytes(size);
    reader.GetBytes(bytes);
    return bytes;
}

// Reads just the fields whose bits are set; the rest keep their defaults. The order of the tests
// is the wire order and must stay equal to that of Encoder::TypeFields.
void GetTypeFields(MsgReader& reader, EntityGroupMsg& group) {
    if (group.Has(EntityGroupMsg::kFile)) {
        group.owner = reader.GetInt();
        group.file = reader.GetString();
    }
    if (group.Has(EntityGroupMsg::kScale)) {
        for (int32_t& axis : group.scale) axis = reader.GetShort();
    }
    if (group.Has(EntityGroupMsg::kSkin)) group.skin = reader.GetByte();
    if (group.Has(EntityGroupMsg::kAmbient)) group.ambient = reader.GetByte();
    if (group.Has(EntityGroupMsg::kAlbedo)) group.albedo = reader.GetByte();
    if (group.Has(EntityGroupMsg::kAttachment)) group.attachment = reader.GetString();
}

void GetMotionFields(MsgReader& reader, EntityGroupMsg& group, const WireOptions& options) {
    if (group.Has(EntityGroupMsg::kPosition)) {
        // 12 bytes if wide, 9 if not. Should the two ends disagree, every later field of the
        // packet is read from the wrong place.
        group.position = options.wide_positions ? GetInts(reader) : GetCoordinates(reader);
    }
    // Only two coordinates travel in this form. The 0 fills the third and says nothing about the
    // entity, so a receiver has to look at the bit before using it.
    if (group.Has(EntityGroupMsg::kGround)) group.position = {reader.GetInt24(), reader.GetInt24(), 0};
    for (int axis = 0; axis < 3; ++axis) {
        // The three angles have neighbouring bits, starting at kPan. The cast restores the
        // unsigned value: 40000 travels as -25536 and becomes 40000 again.
        if (group.Has(EntityGroupMsg::kPan << axis)) group.angles[axis] = static_cast<uint16_t>(reader.GetShort());
    }
    if (group.Has(EntityGroupMsg::kFrame)) {
        group.frame = reader.GetInt();
        group.next_frame = reader.GetShort();
    }
}

void GetLookFields(MsgReader& reader, EntityGroupMsg& group) {
    if (group.Has(EntityGroupMsg::kLight)) group.light = reader.GetByte();
    if (group.Has(EntityGroupMsg::kColor)) {
        for (uint8_t& component : group.color) component = reader.GetByte();
    }
    if (group.Has(EntityGroupMsg::kAlpha)) group.alpha = reader.GetByte();
    if (group.Has(EntityGroupMsg::kUv)) group.uv = {reader.GetInt(), reader.GetInt()};
    if (group.Has(EntityGroupMsg::kFlags)) group.flags = reader.GetShort();
}

std::optional<Message> GetEntityGroup(MsgReader& reader, uint8_t kind, const WireOptions& options) {
    // The kind byte holds both the group and the bits of the fields present, so it has to be
    // stored before Has or Group is asked.
    EntityGroupMsg group{.kind = kind, .id = reader.GetShort()};
    switch (group.Group()) {
        case kTypeGroup: GetTypeFields(reader, group); break;
        case kMotionGroup: GetMotionFields(reader, group, options); break;
        default: GetLookFields(reader, group); break;
    }
    return group;
}

std::optional<Message> GetSkill(MsgReader& reader, uint8_t kind) {
    // Designated initializers run in the order written, so kind, id and offset follow the wire.
    SkillMsg skill{.kind = kind, .id = reader.GetShort(), .offset = reader.GetShort(), .values = {}};
    if (kind == kStringSkill) {
        skill.text = reader.GetString();
    } else {
        skill.values[0] = reader.GetInt();
        // A plain skill has one value on the wire; the other two stay zero.
        if (kind == kVectorSkill) {
            skill.values[1] = reader.GetInt();
            skill.values[2] = reader.GetInt();
        }
    }
    return skill;
}

std::optional<Message> GetVariable(MsgReader& reader) {
    VariableMsg variable{.index = reader.GetShort(), .values = {}};
    const int16_t count = reader.GetShort();
    // Tests the whole array at once, before resizing: a count of 3 needs 12 more bytes. A negative
    // count is refused first, as the cast would make it enormous.
    if (count < 0 || reader.Need(static_cast<size_t>(count) * 4)) return std::nullopt;
    variable.values.resize(static_cast<size_t>(count));
    for (int32_t& value : variable.values) value = reader.GetInt();
    return variable;
}

std::optional<Message> GetScriptVariable(MsgReader& reader) {
    const int32_t offset = reader.GetInt();
    const int16_t size = reader.GetShort();
    if (size < 0) return std::nullopt;
    return ScriptVariableMsg{offset, GetBlock(reader, static_cast<size_t>(size))};
}

std::optional<Message> GetData(MsgReader& reader) {
    // The cast takes back the sign: a length of 65535 arrives as -1.
    const auto size = static_cast<uint16_t>(reader.GetShort());
    return DataMsg{GetBlock(reader, size)};
}

/// The kinds that both sides read alike.
std::optional<Message> GetShared(MsgReader& reader, uint8_t kind) {
    switch (kind) {
        case kRemove: return RemoveMsg{reader.GetShort()};
        case kVariable: return GetVariable(reader);
        case kString: {
            const int16_t index = reader.GetShort();
            // The index was read in a statement of its own, ahead of the text that follows it on
            // the wire.
            return StringMsg{index, reader.GetString()};
        }
        case kScriptVariable: return GetScriptVariable(reader);
        case kData: return GetData(reader);
        case kSkill:
        case kVectorSkill:
        case kStringSkill: return GetSkill(reader, kind);
        // The length of an unknown kind cannot be told, so no bytes are taken after it and `rest`
        // is empty. Whoever decodes on from here would start inside that message.
        default: return SkippedMsg{kind, {}};
    }
}

// Reads what a server accepts. Entity groups, sounds, effects and time stamps have no case here,
// so from a client they end up as SkippedMsg.
std::optional<Message> GetFromClient(MsgReader& reader, uint8_t kind) {
    switch (kind) {
        case kJoin: {
            std::string player = reader.GetString();
            return JoinMsg{std::move(player), reader.GetString()};
        }
        // From a client kCreate is a request with a file and a position; from the server the same
        // kind is the answer with two shorts.
        case kCreate: {
            CreateRequestMsg request{.file = reader.GetString(), .position = {}, .action = 0, .placeholder = 0};
            request.position = GetCoordinates(reader);
            request.action = reader.GetInt();
            request.placeholder = reader.GetShort();
            return request;
        }
        case kLevelRequest: return LevelRequestMsg{reader.GetString()};
        case kRemoteCall: {
            // Only the server's own queue may name a sender.
            return SkippedMsg{kind, GetBlock(reader, kMarkerSize)};
        }
        default: return GetShared(reader, kind);
    }
}

std::optional<Message> GetFromServer(MsgReader& reader, uint8_t kind, const WireOptions& options) {
    // Tested before the switch because the field bits make many different kind values; everything
    // from kTypeGroup up is an entity group.
    if (kind >= kTypeGroup) return GetEntityGroup(reader, kind, options);
    switch (kind) {
        case kCreate: {
            const int16_t id = reader.GetShort();
            // The placeholder is the number that the client put into its request, so it can match
            // the answer to the entity it is waiting for.
            return CreateAnswerMsg{id, reader.GetShort()};
        }
        case kSound: {
            SoundMsg sound{.id = reader.GetShort(), .sound = reader.GetShort(), .volume = 0, .play = 0};
            sound.volume = reader.GetByte();
            sound.play = reader.GetInt();
            return sound;
        }
        case kEffect: {
            EffectMsg effect{.function = reader.GetInt(), .count = reader.GetShort(), .position = {}, .velocity = {}};
            effect.position = GetCoordinates(reader);
            effect.velocity = GetInts(reader);
            return effect;
        }
        case kJoinAnswer: {
            JoinAnswerMsg answer{.version = reader.GetByte(), .client = reader.GetInt(), .level = {}};
            answer.level = reader.GetString();
            return answer;
        }
        case kLevelComplete: return LevelCompleteMsg{};
        case kTimeStamp: return TimeStampMsg{reader.GetFloat()};
        case kRemoteCall: {
            const int16_t id = reader.GetShort();
            return RemoteCallMsg{id, reader.GetInt()};
        }
        case kCreateNotice: {
            const int16_t id = reader.GetShort();
            return CreateNoticeMsg{id, reader.GetInt()};
        }
        default: return GetShared(reader, kind);
    }
}

}  // namespace

// Takes one message off the reader and leaves it at the next. The result is empty at the end of
// the packet, for a negative length, and for a message cut short.
std::optional<Message> Msg_Decode(MsgReader& reader, Receiver receiver, const WireOptions& options) {
    if (reader.Need(1)) return std::nullopt;
    const uint8_t kind = reader.GetByte();
    std::optional<Message> message =
        receiver == Receiver::kServer ? GetFromClient(reader, kind) : GetFromServer(reader, kind, options);
    // One test covers all the reads above: they go on with zeros or shortened text after the end
    // and only mark the reader. A message built from such values is dropped here as a whole.
    if (reader.Underrun()) return std::nullopt;
    return message;
}

namespace {

// A visitor with one overload for each message type; std::visit does not compile if a type in the
// variant has none. It holds references to the writer and the options, so it must not outlive the
// call that makes it.
struct Encoder {
    MsgWriter& out;
    const WireOptions& options;

    void Coordinates(const std::array<int32_t, 3>& position) {
        // Each coordinate is clamped to 24 bits, so one beyond 8388607 sticks at that limit.
        for (int32_t coordinate : position) out.PutInt24(coordinate);
    }

    void operator()(const SkippedMsg& skipped) {
        out.PutByte(skipped.kind);
        // The bytes go out as they came, without a length.
        out.PutBytes(skipped.rest);
    }
    void operator()(const JoinMsg& join) {
        out.PutByte(kJoin);
        out.PutString(join.player);
        out.PutString(join.session);
    }
    void operator()(const CreateRequestMsg& request) {
        out.PutByte(kCreate);
        out.PutString(request.file);
        Coordinates(request.position);
        out.PutInt(request.action);
        out.PutShort(request.placeholder);
    }
    void operator()(const CreateAnswerMsg& answer) {
        out.PutByte(kCreate);
        out.PutShort(answer.id);
        out.PutShort(answer.placeholder);
    }
    void operator()(const RemoveMsg& remove) {
        out.PutByte(kRemove);
        out.PutShort(remove.id);
    }
    void operator()(const SoundMsg& sound) {
        out.PutByte(kSound);
        out.PutShort(sound.id);
        out.PutShort(sound.sound);
        out.PutByte(sound.volume);
        out.PutInt(sound.play);
    }
    void operator()(const EffectMsg& effect) {
        out.PutByte(kEffect);
        out.PutInt(effect.function);
        out.PutShort(effect.count);
        Coordinates(effect.position);
        for (int32_t component : effect.velocity) out.PutInt(component);
    }
    void operator()(const JoinAnswerMsg& answer) {
        out.PutByte(kJoinAnswer);
        out.PutByte(answer.version);
        out.PutInt(answer.client);
        out.PutString(answer.level);
    }
    void operator()(const LevelCompleteMsg&) { out.PutByte(kLevelComplete); }
    void operator()(const LevelRequestMsg& request) {
        out.PutByte(kLevelRequest);
        out.PutString(request.level);
    }
    void operator()(const VariableMsg& variable) {
        // The clipped count is both announced and written, so the reader stays in step even when
        // values are left out.
        const size_t count = std::min(variable.values.size(), kLargestVariable);
        out.PutByte(kVariable);
        out.PutShort(variable.index);
        out.PutShort(static_cast<int32_t>(count));
        for (size_t i = 0; i < count; ++i) out.PutInt(variable.values[i]);
    }
    void operator()(const StringMsg& string) {
        out.PutByte(kString);
        out.PutShort(string.index);
        out.PutString(string.text);
    }
    void operator()(const ScriptVariableMsg& variable) {
        // Clipped here and not left to PutShort, which would clamp the length alone and let the
        // surplus bytes follow, to be read as the next message.
        const size_t size = std::min(variable.bytes.size(), kLargestScriptVariable);
        out.PutByte(kScriptVariable);
        out.PutInt(variable.offset);
        out.PutShort(static_cast<int32_t>(size));
        out.PutBytes(ByteSpan(variable.bytes).first(size));
    }
    void operator()(const DataMsg& data) {
        const size_t size = std::min(data.bytes.size(), kLargestData);
        out.PutByte(kData);
        // Passing 65535 directly would have PutShort clamp it to 32767. Through the casts it
        // becomes -1, whose two bytes are FF FF, and GetData reads 65535 again.
        out.PutShort(static_cast<int16_t>(static_cast<uint16_t>(size)));
        out.PutBytes(ByteSpan(data.bytes).first(size));
    }
    void operator()(const SkillMsg& skill) {
        out.PutByte(skill.kind);
        out.PutShort(skill.id);
        out.PutShort(skill.offset);
        // A string skill ends after its text; the numeric values are not sent for it.
        if (skill.kind == kStringSkill) return out.PutString(skill.text);
        out.PutInt(skill.values[0]);
        if (skill.kind != kVectorSkill) return;
        out.PutInt(skill.values[1]);
        out.PutInt(skill.values[2]);
    }
    void operator()(const TimeStampMsg& stamp) {
        out.PutByte(kTimeStamp);
        out.PutFloat(stamp.seconds);
    }
    void operator()(const RemoteCallMsg& call) {
        out.PutByte(kRemoteCall);
        out.PutShort(call.id);
        out.PutInt(call.function);
    }
    void operator()(const CreateNoticeMsg& notice) {
        out.PutByte(kCreateNotice);
        out.PutShort(notice.id);
        out.PutInt(notice.owner);
    }
    void operator()(const EntityGroupMsg& group) {
        // The kind goes out unchanged, with its field bits, and tells the reader which of the
        // fields below to expect.
        out.PutByte(group.kind);
        out.PutShort(group.id);
        switch (group.Group()) {
            case kTypeGroup: return TypeFields(group);
            case kMotionGroup: return MotionFields(group);
            default: return LookFields(group);
        }
    }

    void TypeFields(const EntityGroupMsg& group) {
        if (group.Has(EntityGroupMsg::kFile)) {
            out.PutInt(group.owner);
            out.PutString(group.file);
        }
        if (group.Has(EntityGroupMsg::kScale)) {
            // Stored in 32 bits but sent in 16, so a larger scale is clamped to 32767.
            for (int32_t axis : group.scale) out.PutShort(axis);
        }
        if (group.Has(EntityGroupMsg::kSkin)) out.PutByte(group.skin);
        if (group.Has(EntityGroupMsg::kAmbient)) out.PutByte(group.ambient);
        if (group.Has(EntityGroupMsg::kAlbedo)) out.PutByte(group.albedo);
        if (group.Has(EntityGroupMsg::kAttachment)) out.PutString(group.attachment);
    }
    void MotionFields(const EntityGroupMsg& group) {
        if (group.Has(EntityGroupMsg::kPosition)) {
            if (options.wide_positions) {
                // Full 32-bit values, for positions that the 24-bit form would clamp.
                for (int32_t coordinate : group.position) out.PutInt(coordinate);
            } else {
                Coordinates(group.position);
            }
        }
        if (group.Has(EntityGroupMsg::kGround)) {
            out.PutInt24(group.position[0]);
            out.PutInt24(group.position[1]);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // The cast wraps where PutShort would clamp: without it every angle from 32768 up
            // would arrive as 32767.
            if (group.Has(EntityGroupMsg::kPan << axis)) out.PutShort(static_cast<int16_t>(group.angles[axis]));
        }
        if (group.Has(EntityGroupMsg::kFrame)) {
            out.PutInt(group.frame);
            // Clamped to 16 bits, unlike the frame before it, which has all 32.
            out.PutShort(group.next_frame);
        }
    }
    void LookFields(const EntityGroupMsg& group) {
        if (group.Has(EntityGroupMsg::kLight)) out.PutByte(group.light);
        if (group.Has(EntityGroupMsg::kColor)) {
            for (uint8_t component : group.color) out.PutByte(component);
        }
        if (group.Has(EntityGroupMsg::kAlpha)) out.PutByte(group.alpha);
        if (group.Has(EntityGroupMsg::kUv)) {
            out.PutInt(group.uv[0]);
            out.PutInt(group.uv[1]);
        }
        if (group.Has(EntityGroupMsg::kFlags)) out.PutShort(group.flags);
    }
};

}  // namespace

// Appends to whatever the writer already holds, so several messages can share a packet; it neither
// clears nor sends anything.
void Msg_Encode(MsgWriter& writer, const Message& message, const WireOptions& options) {
    std::visit(Encoder{writer, options}, message);
}

}  // namespace tesmar::net
