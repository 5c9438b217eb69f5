// The messages of a session, as records, and their bytes: a kind byte and its fields, several to a packet.
//
// Decoding checks only that a message is whole; what its values may touch is for whoever applies it. Both directions
// share kind numbers but not all meanings: a server reads kind 3 as a request and kind 18 as a sender marker, which a
// client's packet may not carry and which is therefore passed over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "net/wire/message_buffer.h"

namespace tesmar::net {

inline constexpr int kProtocolVersion = 12;

/// The most values of a variable that one message carries, and so the longest message: its kind, index, count and
/// values.
inline constexpr size_t kLargestVariable = 32767;
inline constexpr size_t kLongestMessage = 1 + 2 + 2 + 4 * kLargestVariable;

enum Kind : uint8_t {
    kJoin = 2,
    kCreate = 3,  ///< A request from a client, an answer from the server.
    kRemove = 4,
    kSound = 5,
    kEffect = 6,
    kJoinAnswer = 7,
    kLevelComplete = 8,
    kLevelRequest = 9,
    kVariable = 10,
    kString = 11,
    kScriptVariable = 12,
    kData = 13,
    kSkill = 14,
    kVectorSkill = 15,
    kStringSkill = 16,
    kTimeStamp = 17,
    kRemoteCall = 18,  ///< From the server; in a server's queue, the sender marker.
    kCreateNotice = 19,
    kTypeGroup = 0x40,
    kMotionGroup = 0x80,
    kLookGroup = 0xC0,
};
inline constexpr uint8_t kGroupBits = 0x3F;

/// Who reads a message, which decides what some kinds mean.
enum class Receiver { kServer, kClient };

/// What both ends of a session agree on besides the kinds.
struct WireOptions {
    bool wide_positions = false;  ///< POS_RESOLUTION above 0: positions as whole `var`s, not in eighths.
};

struct JoinMsg {
    std::string player, session;
};
struct CreateRequestMsg {
    std::string file;
    std::array<int32_t, 3> position;  ///< In eighths.
    int32_t action;                   ///< A function handle, -1 for none.
    int16_t placeholder;
};
struct CreateAnswerMsg {
    int16_t id, placeholder;
};
struct RemoveMsg {
    int16_t id;
};
struct SoundMsg {
    int16_t id, sound;
    uint8_t volume;
    int32_t play;  ///< Negative for a loop.
};
struct EffectMsg {
    int32_t function;
    int16_t count;
    std::array<int32_t, 3> position;  ///< In eighths.
    std::array<int32_t, 3> velocity;  ///< Raw `var`s.
};
struct JoinAnswerMsg {
    uint8_t version;
    int32_t client;
    std::string level;
};
struct LevelCompleteMsg {};
struct LevelRequestMsg {
    std::string level;
};
struct VariableMsg {
    int16_t index;
    std::vector<int32_t> values;
};
struct StringMsg {
    int16_t index;
    std::string text;
};
struct ScriptVariableMsg {
    int32_t offset;
    Bytes bytes;  ///< At most 32767.
};
struct DataMsg {
    Bytes bytes;  ///< At most 65535.
};
struct SkillMsg {
    uint8_t kind;  ///< kSkill, kVectorSkill or kStringSkill.
    int16_t id, offset;
    std::array<int32_t, 3> values;  ///< One for kSkill, three for kVectorSkill.
    std::string text;               ///< For kStringSkill.
};
struct TimeStampMsg {
    float seconds;
};
struct RemoteCallMsg {
    int16_t id;  ///< -1 for an entity that is not global.
    int32_t function;
};
struct CreateNoticeMsg {
    int16_t id;
    int32_t owner;
};

/// One group of an entity's change: the group's kind with the bits of the fields that follow.
struct EntityGroupMsg {
    // The bits of the type, motion and look groups.
    static constexpr uint8_t kFile = 1, kScale = 2, kSkin = 4, kAmbient = 8, kAlbedo = 16, kAttachment = 32;
    static constexpr uint8_t kPosition = 1, kPan = 2, kTilt = 4, kRoll = 8, kFrame = 16, kGround = 32;
    static constexpr uint8_t kLight = 1, kColor = 2, kAlpha = 4, kUv = 8, kReset = 16, kFlags = 32;

    uint8_t kind;  ///< kTypeGroup, kMotionGroup or kLookGroup, with the bits.
    int16_t id;

    int32_t owner = 0;
    std::string file, attachment;
    std::array<int32_t, 3> scale{};
    uint8_t skin = 0, ambient = 0, albedo = 0;

    std::array<int32_t, 3> position{};  ///< In eighths or, with wide positions, as `var`s.
    std::array<int32_t, 3> angles{};    ///< Angle fields; pan, tilt, roll.
    int32_t frame = 0;
    int16_t next_frame = 0;

    uint8_t light = 0, alpha = 0;
    std::array<uint8_t, 3> color{};  ///< Red, green, blue.
    std::array<int32_t, 2> uv{};
    int16_t flags = 0;  ///< Bits 8 to 23 of the flags word.

    uint8_t Group() const { return kind & ~kGroupBits; }
    bool Has(uint8_t bit) const { return kind & bit; }
};

/// A byte that the receiver passes over: an unknown kind, or a marker inside a client's packet.
struct SkippedMsg {
    uint8_t kind;
    Bytes rest;  ///< What was passed over with it.
};

using Message =
    std::variant<SkippedMsg, JoinMsg, CreateRequestMsg, CreateAnswerMsg, RemoveMsg, SoundMsg, EffectMsg, JoinAnswerMsg,
                 LevelCompleteMsg, LevelRequestMsg, VariableMsg, StringMsg, ScriptVariableMsg, DataMsg, SkillMsg,
                 TimeStampMsg, RemoteCallMsg, CreateNoticeMsg, EntityGroupMsg>;

/// The next message of a packet; nothing when it is cut short or holds a negative count, which ends the packet.
std::optional<Message> Msg_Decode(MsgReader& reader, Receiver receiver, const WireOptions& options);

/// Appends the message. Counts and sizes are clamped, and what follows them is cut to match.
void Msg_Encode(MsgWriter& writer, const Message& message, const WireOptions& options);

}  // namespace tesmar::net
