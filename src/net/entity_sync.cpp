// Entity updates: what a server sends of its entities' changes, what a client makes of them, and the smoothing that
// carries a client's entities between two updates.
#include <algorithm>
#include <cmath>

#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/image_file.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/wire/clock.h"
#include "net/wire/peer_checks.h"
#include "net/wire/quantise.h"
#include "world/entity/animation.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/frames.h"
#include "world/model/model_record.h"
#include "world/model/model_table.h"

namespace tesmar::net {
namespace {

using G = EntityGroupMsg;

constexpr uint32_t kGroundOnly = 0x4000;  ///< Of the send mask: a moving entity sends x and y alone.
/// A level entity without an action cycles its frames in place: it is never smoothed.
constexpr uint32_t kNotSmoothed = EntState::kAutoAnimate;
constexpr var kSmoothOwn = 0x400, kExtrapolate = 0x800, kAverageAngles = 0x1000;

struct Removal {
    uint32_t flag;
    uint8_t EntityChanges::*group;
    uint8_t bits;
};

constexpr Removal kRemovals[] = {
    {EntSend::NOSEND_TYPE, &EntityChanges::model, G::kFile},
    {EntSend::NOSEND_SCALE, &EntityChanges::model, G::kScale},
    {EntSend::NOSEND_ORIGIN, &EntityChanges::motion, G::kPosition | G::kGround},
    {EntSend::NOSEND_ANGLES, &EntityChanges::motion, G::kPan | G::kTilt | G::kRoll},
    {EntSend::NOSEND_FRAME, &EntityChanges::motion, G::kFrame},
    {EntSend::NOSEND_SKIN, &EntityChanges::model, G::kSkin},
    {EntSend::NOSEND_FLAGS, &EntityChanges::look, G::kFlags},
    {EntSend::NOSEND_AMBIENT, &EntityChanges::model, G::kAmbient | G::kAlbedo},
    {EntSend::NOSEND_ALPHA, &EntityChanges::look, G::kAlpha},
    {EntSend::NOSEND_LIGHT, &EntityChanges::look, G::kLight},
    {EntSend::NOSEND_COLOR, &EntityChanges::look, G::kColor},
    {EntSend::NOSEND_UV, &EntityChanges::look, G::kUv},
    {EntSend::NOSEND_ATTACH, &EntityChanges::model, G::kAttachment},
};

const char* Text(const char* text) { return text ? text : ""; }

G TypeGroup(const ENTITY& entity, uint8_t bits) {
    G group{.kind = static_cast<uint8_t>(kTypeGroup | bits), .id = Net_EntityId(entity)};
    group.owner = Ent_HasClient(entity) ? entity.owner : 0;
    group.file = Text(entity.model_file);
    group.scale = {Wire_Scale(entity.scale.x), Wire_Scale(entity.scale.y), Wire_Scale(entity.scale.z)};
    group.skin = static_cast<uint8_t>(std::clamp(Var_ToInt(entity.skin), 0, 255));
    group.ambient = static_cast<uint8_t>(std::clamp(Wire_Ambient(entity.ambient), 0, 255));
    group.albedo = static_cast<uint8_t>(std::clamp(Var_ToInt(entity.albedo), 0, 255));
    group.attachment = Text(entity.attached_file);
    return group;
}

G MotionGroup(const ENTITY& entity, uint8_t bits) {
    G group{.kind = static_cast<uint8_t>(kMotionGroup | bits), .id = Net_EntityId(entity)};
    const VECTOR& p = entity.pos;
    group.position = Net_WireOptions().wide_positions
                         ? std::array{p.x, p.y, p.z}
                         : std::array{Wire_Coordinate(p.x), Wire_Coordinate(p.y), Wire_Coordinate(p.z)};
    group.angles = {Wire_Angle(entity.angle.pan), Wire_Angle(entity.angle.tilt), Wire_Angle(entity.angle.roll)};
    group.frame = entity.frame;
    group.next_frame = static_cast<int16_t>(std::clamp(Var_ToInt(entity.next_frame), -32768, 32767));
    return group;
}

uint8_t ScaledByte(var value, int maximum) { return static_cast<uint8_t>(Wire_ScaledByte(value, maximum)); }

G LookGroup(const ENTITY& entity, uint8_t bits) {
    G group{.kind = static_cast<uint8_t>(kLookGroup | bits), .id = Net_EntityId(entity)};
    group.light = ScaledByte(entity.lightrange, kLightRangeMax);
    group.color = {ScaledByte(entity.color.red, kColorMax), ScaledByte(entity.color.green, kColorMax),
                   ScaledByte(entity.color.blue, kColorMax)};
    group.alpha = ScaledByte(entity.alpha, kAlphaMax);
    group.uv = {entity.u, entity.v};
    group.flags = static_cast<int16_t>((entity.flags >> 8) & 0xFFFF);
    return group;
}

}  // namespace

int32_t Net_FilterDirty(EntityChanges& changes, uint32_t send_mask) {
    for (const Removal& removal : kRemovals) {
        if (send_mask & removal.flag) changes.*removal.group &= static_cast<uint8_t>(~removal.bits);
    }
    const bool send_now = send_mask & EntSend::kSendNow;
    changes.motion &= static_cast<uint8_t>(~((send_mask & kGroundOnly) && !send_now ? G::kPosition : G::kGround));
    if (send_now) changes.look |= G::kReset;
    if (!changes.model && !changes.motion && !changes.look) return 0;
    const bool reliable =
        (changes.model & (G::kFile | G::kSkin | G::kAttachment)) || (changes.look & (G::kLight | G::kFlags));
    return reliable ? 520 : 512;
}

void Net_WriteEntityUpdate(const ENTITY& entity, const EntityChanges& changes) {
    MsgWriter& out = Net_ToClients().Writer();
    const WireOptions options = Net_WireOptions();
    if (changes.model) {
        Msg_Encode(out, TypeGroup(entity, changes.model), options);
        if (changes.model & G::kFile) Net_Log(" e%d>%s", Net_EntityId(entity), Text(entity.model_file));
    }
    if (changes.motion) Msg_Encode(out, MotionGroup(entity, changes.motion), options);
    if (changes.look) {
        Msg_Encode(out, LookGroup(entity, changes.look), options);
        if (changes.look & G::kFlags) Net_Log(" e%d>flags%.6x", Net_EntityId(entity), (entity.flags >> 8) & 0xFFFF);
    }
}

std::string Net_PeerModelFile(std::string_view name) {
    std::string file = Wire_SafeModelName(name);
    const std::optional<FileLocation> location = file.empty() ? std::nullopt : File_Locate(file);
    if (!location) return {};
    if (!Wire_IsSpriteName(file)) return file;
    const FileData data = File_Load(*location);
    return data && Image_Readable(file.c_str(), data.Span()) ? file : std::string();
}

bool Net_IsReplicated(const ENTITY& entity) {
    return entity.emask != 0 && !(entity.eflags & EntState::LOCAL) && !(entity.smask & EntSend::NOSEND);
}

// --- The client's side ---

namespace {

/// Loads a model that a peer has named, if it is one that an entity can show.
ModelRecord* LoadPeerModel(std::string_view name) {
    const std::string file = Net_PeerModelFile(name);
    if (file.empty()) {
        Net_Log(" model?%.31s", std::string(name).c_str());
        return nullptr;
    }
    return Model_Load(file, Ent_ModelLoadFlags());
}

void ApplyType(ENTITY& entity, const G& group) {
    if (group.Has(G::kFile)) {
        entity.owner = group.owner;
        if (group.owner != 0) entity.eflags |= EntState::CLIENT;
        ModelRecord* model = group.file.empty() ? &Model_Null() : LoadPeerModel(group.file);
        const bool first_model = entity.model == &Model_Null();
        if (model && model != entity.model) Ent_SetModel(entity, model);
        entity.model_file = entity.model == &Model_Null() ? nullptr : entity.model->file_name;
        // An entity that arrived without a model gets what one made here with it would have.
        if (first_model && entity.model != &Model_Null()) {
            Ent_MarkGeometryModel(entity);
            Ent_OpenShape(entity);
        }
        entity.eflags |= EntState::kMatrixDirty;
        Net_Log(" e%d:%s", group.id, Text(entity.model_file));
    }
    if (group.Has(G::kScale)) {
        entity.scale = {Wire_ScaleValue(group.scale[0]), Wire_ScaleValue(group.scale[1]),
                        Wire_ScaleValue(group.scale[2])};
    }
    if (group.Has(G::kSkin)) entity.skin = Var_FromInt(group.skin);
    if (group.Has(G::kAmbient)) entity.ambient = Wire_AmbientValue(group.ambient);
    if (group.Has(G::kAlbedo)) entity.albedo = Var_FromInt(group.albedo);
    if (group.Has(G::kAttachment)) {
        ModelRecord* model = group.attachment.empty() ? nullptr : LoadPeerModel(group.attachment);
        entity.attached_model = model;
        entity.attached_file = model ? model->file_name : nullptr;
    }
}

float AngleOf(const ENTITY& entity, int axis) {
    const float angles[] = {entity.float_angle.pan, entity.float_angle.tilt, entity.float_angle.roll};
    return angles[axis];
}

void SetAngle(ENTITY& entity, int axis, float degrees) {
    float* floats[] = {&entity.float_angle.pan, &entity.float_angle.tilt, &entity.float_angle.roll};
    var* vars[] = {&entity.angle.pan, &entity.angle.tilt, &entity.angle.roll};
    *floats[axis] = degrees;
    *vars[axis] = Var_FromFloat(degrees);
    entity.eflags |= EntState::kMatrixDirty;
}

/// Halfway from one angle to another, the shorter way round: 350 and 10 give 360, not 180.
float MeanAngle(float from, float to) { return from + std::remainder(to - from, 360.0f) / 2; }

/// Takes a sample into a history, dated by when the server took it. Arrivals show the server's steady updates only
/// roughly: an update that came late, and the next one soon after it, would give speeds far from the true one. So a
/// sample takes the time stamp that comes before it in its own packet, where one does, and otherwise, as from a server
/// that sends stamps only at its ping rate, the server's time as the client reckons it on arrival. A stamped sample
/// that follows one dated on arrival takes its place: the two dates lie on different clocks, and may lie a few
/// milliseconds apart however far apart the server took them. Packets keep their order, so a sample is dated on arrival
/// where its date lies past the stamp before this one, which no stamped sample can. A second sample of one time takes
/// the place of the first, so that the two samples of a history always lie some time apart and the speed between them
/// stays known; a date far behind the last, from a server whose clock started again, starts the history afresh.
template <class T>
void Record(History<T>& history, const T& sample) {
    const NetState& net = Net();
    const bool stamped = net.stamp_packet == net.packets_read;
    const float date = stamped ? net.last_stamp : static_cast<float>(net.server_time);
    if (date < history.time - kServerRestart) {
        history = {date, date, sample, sample};
    } else if (date > history.time && !(stamped && history.time > net.previous_stamp)) {
        history.Push(date, sample);
    } else if (stamped && date > history.previous_time) {
        history = {date, history.previous_time, sample, history.previous_value};
    } else {
        history.value = sample;
    }
}

void ReadAngle(ENTITY& entity, int axis, int32_t field) {
    const float degrees = Wire_AngleDegrees(field);
    if (!(entity.smask & EntSend::NOSEND_ANGLES)) {
        const bool average = ev::dplay_smooth & kAverageAngles;
        SetAngle(entity, axis, average ? MeanAngle(AngleOf(entity, axis), degrees) : degrees);
    }
    Record(entity.angle_history[axis], AngleOf(entity, axis));
}

void ApplyMotion(ENTITY& entity, const G& group) {
    if (group.Has(G::kPosition) || group.Has(G::kGround)) {
        const bool wide = Net_WireOptions().wide_positions && group.Has(G::kPosition);
        auto coordinate = [&](int axis) {
            return wide ? Var_ToFloat(group.position[axis]) : Wire_CoordinateValue(group.position[axis]);
        };
        entity.float_pos.x = coordinate(0);
        entity.float_pos.y = coordinate(1);
        entity.float_pos.z = group.Has(G::kPosition) ? coordinate(2) : Var_ToFloat(entity.pos.z);
        entity.pos = Vec_FloatToVar(entity.float_pos);
        Record(entity.pos_history, entity.float_pos);
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (group.Has(G::kPan << axis)) ReadAngle(entity, axis, group.angles[axis]);
    }
    Ent_FollowMotion(entity);
    if (group.Has(G::kFrame)) {
        if (group.frame > 0) {
            entity.applied.frame = entity.frame = group.frame;
            entity.applied.next_frame = entity.next_frame = Var_FromInt(group.next_frame);
        } else if (entity.bones[0]) {
            Ent_AnimateBones(entity, -group.frame, Var_FromInt(group.next_frame), 0, false);
        }
        const float fraction = Var_ToFloat(entity.frame & kVarFractionMask);
        Record(entity.frame_history, static_cast<float>(Ent_FrameIndex(entity)) + fraction);
    }
}

void ApplyLook(ENTITY& entity, const G& group) {
    if (group.Has(G::kLight)) entity.lightrange = Wire_ScaledValue(group.light, kLightRangeMax);
    if (group.Has(G::kColor)) {
        entity.color = {Var_FromInt(group.color[2]), Var_FromInt(group.color[1]), Var_FromInt(group.color[0])};
    }
    if (group.Has(G::kAlpha)) entity.alpha = Wire_ScaledValue(group.alpha, kAlphaMax);
    if (group.Has(G::kUv)) {
        entity.u = group.uv[0];
        entity.v = group.uv[1];
    }
    if (group.Has(G::kReset)) entity.smask |= EntSend::kReset;
    if (group.Has(G::kFlags)) {
        constexpr uint32_t kSent = 0xFFFF00;
        entity.flags = (entity.flags & ~kSent) | (static_cast<uint32_t>(static_cast<uint16_t>(group.flags)) << 8);
        Net_Log(" e%d:flags%.6x", group.id, static_cast<uint16_t>(group.flags));
    }
}

}  // namespace

ENTITY* Net_ReadEntityRef(int32_t id, RefMode mode) {
    if (!Level_IsLoaded()) return nullptr;
    if (ENTITY* entity = Net_GlobalEntity(id)) return entity;
    if (mode != RefMode::kCreate || id < 0 || Ent_Count() >= Ent_Capacity()) return nullptr;
    ENTITY* entity = Ent_Alloc(id);
    if (!entity) return nullptr;
    entity->emask |= EntEvent::DYNAMIC;
    Ent_CommitAndLink(*entity);
    Net_Log("(e%d:cre)", id);
    return entity;
}

void Net_ApplyEntityGroup(const G& group) {
    const bool creates = group.Group() == kTypeGroup && group.Has(G::kFile);
    ENTITY* entity = Net_ReadEntityRef(group.id, creates ? RefMode::kCreate : RefMode::kKnown);
    if (!entity) return;
    switch (group.Group()) {
        case kTypeGroup: return ApplyType(*entity, group);
        case kMotionGroup: return ApplyMotion(*entity, group);
        default: return ApplyLook(*entity, group);
    }
}

// --- Smoothing ---

namespace {

// Further than kSampleJump or kSampleTurn between its two samples, and faster than this, an entity has been put
// somewhere rather than moved there. The speeds are those distances over the quarter second between two time stamps of
// the default rate, so that rare updates of a walking entity are no jumps.
constexpr float kFastest = 200, kFastestTurn = 180;  // units and degrees a second

/// How many intervals of its samples to carry a history past its last sample; 0 for none. A server that a busy machine
/// holds up sends nothing, not even a time stamp, while its entities go on. While the newest stamp is the one that came
/// with the newest sample, the entity goes on for as long as one frame of such a server's may take at the default
/// fps_min, though for no more than two intervals more, since its speed comes from positions rounded to 1/8 unit. A
/// client cannot tell that server from a lost packet: each packet with motion brings its own stamp, and the two are
/// lost together, so a lost update is carried on as far. Once a later stamp shows the server going on without it, the
/// entity stands where two intervals leave it.
template <class T>
float Extrapolation(const History<T>& history) {
    constexpr double kLongestServerFrame = 0.25;  // seconds
    const NetState& net = Net();
    const double held_up = net.last_stamp == history.time ? kLongestServerFrame : 0;
    return Net_Extrapolation(net.server_time, history.time, history.previous_time, held_up);
}

/// Whether a difference between two samples is more than a jump, and more than a move at the fastest speed in the time
/// between them.
template <class T>
bool IsJump(float difference, const History<T>& history, float jump, float fastest) {
    return std::fabs(difference) > std::max(jump, fastest * (history.time - history.previous_time));
}

void SmoothPosition(ENTITY& entity, bool reset) {
    History<Vec3>& history = entity.pos_history;
    bool moved = false;
    // A reset comes with the position and angles of an update sent at once, and starts the samples afresh from them.
    if (reset) {
        history = {history.time, history.time, entity.float_pos, entity.float_pos};
        moved = true;
    } else if (float f = Extrapolation(history); f > 0) {
        float* axes[] = {&entity.float_pos.x, &entity.float_pos.y, &entity.float_pos.z};
        const float last[] = {history.value.x, history.value.y, history.value.z};
        const float previous[] = {history.previous_value.x, history.previous_value.y, history.previous_value.z};
        for (int axis = 0; axis < 3; ++axis) {
            const float d = last[axis] - previous[axis];
            if (IsJump(d, history, kSampleJump, kFastest)) f = 0;
            if (d != 0) {
                *axes[axis] = last[axis] + f * d;
                moved = true;
            }
        }
    }
    if (moved) entity.pos = Vec_FloatToVar(entity.float_pos);
}

void SmoothAngles(ENTITY& entity, bool reset) {
    for (int axis = 0; axis < 3; ++axis) {
        History<float>& history = entity.angle_history[axis];
        if (reset) {
            history = {history.time, history.time, AngleOf(entity, axis), AngleOf(entity, axis)};
            SetAngle(entity, axis, AngleOf(entity, axis));
            continue;
        }
        float f = Extrapolation(history);
        if (f <= 0) continue;
        const float d = Wire_FoldDegrees(history.value - history.previous_value);
        if (IsJump(d, history, kSampleTurn, kFastestTurn)) f = 0;
        if (d != 0) SetAngle(entity, axis, history.value + f * d);
    }
}

}  // namespace

void Net_SmoothEntities() {
    if (!Level_IsLoaded()) return;
    const bool extrapolate = ev::dplay_smooth & kExtrapolate;
    const bool skip_own = ev::dplay_smooth & kSmoothOwn;
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (entity->eflags & (EntState::LOCAL | kNotSmoothed)) continue;
        if (skip_own && Ent_HasClient(*entity) && entity->owner == ev::dplay_id) continue;
        const bool reset = entity->smask & EntSend::kReset;
        if (extrapolate) {
            SmoothPosition(*entity, reset);
            SmoothAngles(*entity, reset);
            // What the smoothing sets is no change of a script's, which the next placement would stamp anew.
            Ent_FollowMotion(*entity);
        }
        entity->smask &= ~EntSend::kReset;
    }
}

}  // namespace tesmar::net
