// What a server, or anyone who speaks for one, can make a client do: only what the messages are for, and never with
// an id, a name, an offset or a handle that this machine does not hold.
#include "client_copy.h"
#include "core/state.h"

namespace tesmar::net {
namespace {

G TypeGroup(int16_t id, std::string file) {
    G group{.kind = kTypeGroup | G::kFile, .id = id};
    group.file = std::move(file);
    return group;
}

TEST_F(ClientCopy, HostileServerMessagesChangeNothingTheyMayNot) {
    ENTITY& honest = Arrive();
    void* const event = honest.event;
    const ModelRecord* const model = honest.model;
    const uint32_t handle = honest.handle;
    Update(1.0f, 10);
    const float stamp = Net().last_stamp;

    G frame{.kind = kMotionGroup | G::kFrame, .id = kId};
    frame.frame = 0x7FFFFFFF;
    frame.next_frame = -32768;
    G skin{.kind = kTypeGroup | G::kSkin, .id = kId};
    skin.skin = 255;
    Receive({
        // Ids that name no record of the pool, made or announced.
        TypeGroup(-1, "cube.mdl"),
        TypeGroup(32767, "cube.mdl"),
        CreateNoticeMsg{-2, 5},
        CreateNoticeMsg{32767, 5},
        // Names that are no plain model file of the game, for a model that the entity has.
        TypeGroup(kId, "*x"),
        TypeGroup(kId, "..\\..\\windows\\win.ini"),
        TypeGroup(kId, "c:cube.mdl"),
        TypeGroup(kId, "^cube.mdl"),
        TypeGroup(kId, "cube.mdl.x"),
        TypeGroup(kId, "missing.mdl"),
        // An answer to a request that was never made, and one that would rename the honest entity.
        CreateAnswerMsg{3, 1},
        CreateAnswerMsg{kId, 0},
        // Fields past what the model has, stamps that are no time, and handles of nothing.
        frame,
        skin,
        TimeStampMsg{std::numeric_limits<float>::infinity()},
        TimeStampMsg{std::nanf("")},
        SoundMsg{kId, -1, 255, 1},
        SoundMsg{kId, 9999, 255, 1},
        EffectMsg{12345, 3, {}, {}},
        RemoteCallMsg{kId, 12345},
        RemoteCallMsg{-1, 1},
        // The entity's event function and its links are not among its plain fields.
        SkillMsg{kSkill, kId, 576, {0x41414141}, {}},
        SkillMsg{kVectorSkill, kId, 0, {1, 2, 3}, {}},
        SkillMsg{kStringSkill, kId, 148, {}, "text"},
    });

    EXPECT_EQ(Ent_Count(), 1u);
    EXPECT_EQ(Net_GlobalEntity(kId), &honest);
    EXPECT_EQ(honest.handle, handle);
    EXPECT_EQ(honest.event, event);
    EXPECT_EQ(honest.model, model);
    EXPECT_EQ(Ent_FrameIndex(honest), honest.model->frame_count - 1);
    EXPECT_EQ(Net().last_stamp, stamp);
}

TEST_F(ClientCopy, TheLevelToLoadIsABareFileName) {
    // The client's script loads what the server names: never in another folder or on another drive.
    const std::pair<const char*, const char*> cases[] = {
        {"arena.wmb", "arena.wmb"},
        {"..\\..\\windows\\arena.wmb", "arena.wmb"},
        {"d:arena.wmb", "arena.wmb"},
        {"c:/games/d:arena.wmb", "arena.wmb"},
        {"a_level_name_longer_than_any.wmb", "a_level_name_longer_than_any.wm"},
    };
    for (const auto& [sent, kept] : cases) {
        Receive({JoinAnswerMsg{kProtocolVersion, 5, sent}});
        EXPECT_STREQ(engine_texts.level_name, kept) << sent;
    }
}

}  // namespace
}  // namespace tesmar::net
