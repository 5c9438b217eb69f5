// Placement runs for every dynamic entity in every frame, so it is first a plain comparison of 27 words; whatever costs
// more is done only for what that comparison found.
#include "world/entity/placement.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/timer.h"
#include "gfx/material/material.h"
#include "platform/fault_guard.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/geometry.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

using Changes = EntityChanges;

constexpr var kSmallestScale = 5;

// A snapshot mirrors two runs of the record.
constexpr size_t kStateSize = offsetof(EntitySnapshot, material);
constexpr size_t kExtraSize = sizeof(EntitySnapshot) - kStateSize;
static_assert(offsetof(ENTITY, emask) - offsetof(ENTITY, model_file) == kStateSize);
static_assert(offsetof(ENTITY, event) - offsetof(ENTITY, material) == kExtraSize);

const char* BytesAt(const ENTITY& entity, size_t offset) { return reinterpret_cast<const char*>(&entity) + offset; }

EntitySnapshot& SnapshotFor(ENTITY& entity, PlaceMode mode) {
    return mode == PlaceMode::kJoining     ? entity.initial
           : mode == PlaceMode::kBroadcast ? entity.broadcast
                                           : entity.applied;
}

/// The file name that a script has stored in a field. It may have stored anything: LIFESPAN shares the place.
std::string ReadFileName(const char* field) {
    char name[256] = "";
    if (RunGuarded([&] { Str_Copy(name, Str_View(Str_ArgOrNull(field))); })) return {};
    return name;
}

/// The model that a file field names: `current` if that is it, and also if no other can be had.
ModelRecord* ResolveModel(const char* field, ModelRecord* current, uint32_t load_flags) {
    if (current && field == current->file_name) return current;
    const std::string name = ReadFileName(field);
    if (name.empty() || (current && Str_EqualNoCase(name, current->file_name))) return current;
    ModelRecord* model = Model_Load(name, load_flags | kLoadTrustFolder);
    return model ? model : current;
}

void ComparePlace(ENTITY& entity, const EntitySnapshot& old, Changes& changes) {
    if (entity.pos.x != old.pos.x || entity.pos.y != old.pos.y) changes.motion |= Changes::kPosition | Changes::kGround;
    if (entity.pos.z != old.pos.z) changes.motion |= Changes::kPosition;
    if (entity.scale == old.scale) return;
    for (var VECTOR::*axis : {&VECTOR::x, &VECTOR::y, &VECTOR::z}) {
        if (entity.scale.*axis != old.scale.*axis) entity.scale.*axis = std::max(entity.scale.*axis, kSmallestScale);
    }
    changes.model |= Changes::kScale;
}

void CompareLook(const ENTITY& entity, const EntitySnapshot& old, Changes& changes) {
    if (entity.angle.pan != old.angle.pan) changes.motion |= Changes::kPan;
    if (entity.angle.tilt != old.angle.tilt) changes.motion |= Changes::kTilt;
    if (entity.angle.roll != old.angle.roll) changes.motion |= Changes::kRoll;
    if (entity.frame != old.frame || entity.next_frame != old.next_frame) changes.motion |= Changes::kFrame;
    if (entity.skin != old.skin) changes.model |= Changes::kSkin;
    if (entity.ambient != old.ambient) changes.model |= Changes::kAmbient;
    if (entity.albedo != old.albedo) changes.model |= Changes::kAlbedo;
    if ((entity.flags ^ old.flags) & EntFlag::kAppearance) changes.look |= Changes::kFlags;
    if (entity.alpha != old.alpha) changes.look |= Changes::kAlpha;
    if (entity.u != old.u || entity.v != old.v) changes.look |= Changes::kUv;
    if (entity.color != old.color) changes.look |= Changes::kColor;
    // A light that is switched on brings its colour along.
    if (entity.lightrange != old.lightrange)
        changes.look |= Changes::kLightRange | (old.lightrange <= 0 ? Changes::kColor : 0);
}

void UpdateLighting(ENTITY& entity, const Changes& changes) {
    if ((changes.look & Changes::kFlags) && ((entity.flags ^ entity.applied.flags) & EntFlag::SHADOW)) {
        entity.eflags |= EntState::kFloorDirty;
    }
    if (changes.look & Changes::kLightRange) world_hooks.render.update_light(entity);
    if (changes.look & (Changes::kLightRange | Changes::kColor)) entity.eflags |= EntState::kLightChanged;
}

float SessionTime() { return world_hooks.net.clock ? world_hooks.net.clock() : static_cast<float>(App_Time()); }

/// Whether a value that went by `old_step` and then by `step` has started, stopped or turned back, or leapt by more
/// than `jump` after going slower: what the clients cannot foresee from its last two samples. After a rest the sample
/// before a start lies where the entity rested, perhaps seconds earlier, and gives no speed; after a leap the clients
/// stand, as for any jump. The server sends such an entity at once, and again soon after, so that they have two samples
/// of the new motion a short time apart.
bool Turns(float step, float old_step, float jump) {
    constexpr float kLeastReversal = -0.1f;
    const bool starts = step != 0 && old_step == 0;
    const bool leaps = std::abs(step) > jump && std::abs(old_step) <= jump;
    return (step == 0 && old_step != 0) || step * old_step < kLeastReversal || starts || leaps;
}

/// The way from one angle to another, the shorter way round: a turn past north is no turn back. Nearly every step of a
/// server's entities is shorter than half a turn already, and needs no call of the library.
float AngleStep(float from, float to) {
    const float step = to - from;
    return std::abs(step) <= 180 ? step : std::remainder(step, 360.0f);
}

/// Clients carry an entity's motion on between updates. Where that guess fails, the next update must not wait.
void WatchForTurns(ENTITY& entity, const Changes& changes) {
    entity.float_pos = Vec_VarToFloat(entity.pos);
    const History<Vec3>& path = entity.pos_history;
    bool turns = false;
    for (int axis = 0; axis < 3; ++axis)
        turns |=
            Turns(entity.float_pos[axis] - path.value[axis], path.value[axis] - path.previous_value[axis], kSampleJump);
    if (turns && !(changes.motion & Changes::kPosition)) Ent_PushTimeStamp(entity, SessionTime());

    History<float>* history = entity.angle_history;
    for (var angle : {entity.angle.pan, entity.angle.tilt, entity.angle.roll}) {
        const float degrees = Var_ToFloat(angle);
        turns |=
            Turns(AngleStep(history->value, degrees), AngleStep(history->previous_value, history->value), kSampleTurn);
        history->previous_value = std::exchange(history->value, degrees);
        ++history;
    }
    if (turns) world_hooks.net.send_now(entity);
}

/// Whether this is a server that sends the entity to its clients.
bool SentToClients(const ENTITY& entity) {
    return (engine_state.net_mode & kNetServer) && entity.emask != 0 && !(entity.eflags & EntState::LOCAL) &&
           !(entity.smask & EntSend::NOSEND);
}

/// The motion of an entity that a server sends to its clients: what of its position and angles they hear of.
uint32_t MotionSentToClients(const ENTITY& entity, const Changes& changes) {
    if (!SentToClients(entity)) return 0;
    uint32_t motion = changes.motion & (Changes::kPosition | Changes::kAngles);
    if (entity.smask & EntSend::NOSEND_ORIGIN) motion &= ~Changes::kPosition;
    if (entity.smask & EntSend::NOSEND_ANGLES) motion &= ~Changes::kAngles;
    return motion;
}

/// The flags of what has to follow a move or a turn. The floats are set already.
void MarkMotion(ENTITY& entity, bool moved, bool turned) {
    if (moved) entity.eflags |= EntState::kFloorDirty | EntState::kLightChanged;
    if (turned) {
        entity.eflags |= EntState::kMatrixDirty | (entity.flags & EntFlag::kSpotLight ? EntState::kLightChanged : 0);
    }
}

/// Bounds, leaves and links after the changes; the floats and flags of a move or a turn are set already.
void FollowWhereabouts(ENTITY& entity, const Changes& changes) {
    const bool reshaped = changes.model & (Changes::kFile | Changes::kScale);
    const bool moved = changes.motion & Changes::kPosition;
    const bool turned = changes.motion & Changes::kAngles;
    if (reshaped) {
        Ent_ComputeHull(entity);
        Ent_UpdateBounds(entity);
        entity.eflags |= EntState::kMatrixDirty;
    }
    if (reshaped || moved) Ent_FindLeaves(entity);

    const float extent = Ent_ComputeRadius(entity);
    const bool left_its_link = turned || (moved && !(entity.eflags & EntState::kMoved));
    if (reshaped || left_its_link || extent != entity.linked_extent || Ent_LinkIsStale(entity)) Ent_LinkBSP(entity);
    entity.linked_extent = extent;
    entity.eflags &= ~EntState::kMoved;
}

/// The first placement dates the entity's starting place even where that is the origin, which is no change, so that a
/// stop after its first move is seen as one.
void UpdateWhereabouts(ENTITY& entity, const Changes& changes, PlaceMode mode) {
    const bool moved = changes.motion & Changes::kPosition;
    const bool turned = changes.motion & Changes::kAngles;
    if (moved || mode == PlaceMode::kFirst) {
        entity.float_pos = Vec_VarToFloat(entity.pos);
        Ent_PushTimeStamp(entity, SessionTime());
    }
    if (turned) entity.float_angle = Ang_VarToFloat(entity.angle);
    MarkMotion(entity, moved, turned);
    FollowWhereabouts(entity, changes);
}

/// A rigid body moves its shape itself.
void UpdateShape(ENTITY& entity, const Changes& changes, PlaceMode mode) {
    if (!entity.shape || entity.body) return;
    if ((changes.model & Changes::kScale) || ((changes.model & Changes::kFile) && mode != PlaceMode::kFirst)) {
        world_hooks.collision.rebuild_shape(entity);
    } else if (changes.motion & (Changes::kPosition | Changes::kAngles)) {
        world_hooks.collision.move_shape(entity);
    }
}

}  // namespace

EntityChanges Ent_Place(ENTITY& entity, PlaceMode mode) {
    Changes changes;
    if (Ent_IsRemoved(entity)) return changes;
    EntitySnapshot& old = SnapshotFor(entity, mode);

    if (entity.model_file != old.model_file) changes.model |= Changes::kFile;
    if (entity.attached_file != old.attached_file) changes.model |= Changes::kAttachment;
    if (changes.model && mode != PlaceMode::kJoining) Ent_AttachNamedModels(entity);

    if (!entity.material) entity.material = Ent_DefaultMaterial(entity);
    changes.material = entity.material != old.material;
    if (changes.material && entity.material) {
        const EntityGuard guard(entity);
        Mtl_EntityEvent(&entity, entity.material);
        if (!guard.Alive()) return {};
    }

    // The chunks of a terrain stay where they were first put.
    if (!(entity.model->flags & kModelPlaced)) ComparePlace(entity, old, changes);
    if (mode != PlaceMode::kFirst) CompareLook(entity, old, changes);

    if (mode == PlaceMode::kLocal || mode == PlaceMode::kFirst) {
        UpdateLighting(entity, changes);
        // A server never smooths its entities, but its clients smooth what they hear, whatever the server's own
        // dplay_smooth: they date the motion by the time stamp that comes with it, and must hear at once of a stop or a
        // turn back.
        if (SentToClients(entity)) {
            WatchForTurns(entity, changes);
            if (MotionSentToClients(entity, changes)) world_hooks.net.note_motion();
        }
        UpdateWhereabouts(entity, changes, mode);
        UpdateShape(entity, changes, mode);
    }
    if (changes.Any() && (mode == PlaceMode::kLocal || mode == PlaceMode::kBroadcast)) old = Ent_Snapshot(entity);
    return changes;
}

void Ent_FollowMotion(ENTITY& entity) {
    if (Ent_IsRemoved(entity)) return;
    Changes changes;
    const EntitySnapshot& old = entity.applied;
    if (entity.pos != old.pos && !(entity.model->flags & kModelPlaced)) changes.motion |= Changes::kPosition;
    if (entity.angle != old.angle) changes.motion |= Changes::kPan;
    if (!changes.motion) return;
    MarkMotion(entity, changes.motion & Changes::kPosition, changes.motion & Changes::kAngles);
    FollowWhereabouts(entity, changes);
    UpdateShape(entity, changes, PlaceMode::kLocal);
    entity.applied.pos = entity.pos;
    entity.applied.angle = entity.angle;
}

void Ent_AttachNamedModels(ENTITY& entity) {
    Ent_SetModel(entity, ResolveModel(entity.model_file, entity.model, Ent_ModelLoadFlags()));
    entity.model_file = entity.model == &Model_Null() ? nullptr : entity.model->file_name;
    entity.attached_model =
        entity.attached_file ? ResolveModel(entity.attached_file, entity.attached_model, 0) : nullptr;
    entity.attached_file = entity.attached_model ? entity.attached_model->file_name : nullptr;
}

EntitySnapshot Ent_Snapshot(const ENTITY& entity) {
    EntitySnapshot snapshot;
    auto* out = reinterpret_cast<char*>(&snapshot);
    std::memcpy(out, BytesAt(entity, offsetof(ENTITY, model_file)), kStateSize);
    std::memcpy(out + kStateSize, BytesAt(entity, offsetof(ENTITY, material)), kExtraSize);
    return snapshot;
}

void Ent_SyncFloats(ENTITY& entity) {
    const Euler angle = Ang_VarToFloat(entity.angle);
    if (angle != entity.float_angle) entity.eflags |= EntState::kMatrixDirty;
    entity.float_pos = Vec_VarToFloat(entity.pos);
    entity.float_angle = angle;
}

void Ent_UpdateMatrix(ENTITY& entity) {
    Ent_SyncFloats(entity);
    if (!(entity.eflags & EntState::kMatrixDirty)) return;
    entity.matrix = entity.model->flags & kModelTerrain ? Mat_Identity() : Mat_FromAngle(entity.float_angle);
    entity.eflags &= ~EntState::kMatrixDirty;
}

void Ent_CommitState(ENTITY& entity) {
    Ent_SyncFloats(entity);
    Ent_UpdateBounds(entity);
    entity.lighting.leaf_count = 0;
    std::memcpy(&entity.applied, BytesAt(entity, offsetof(ENTITY, model_file)), offsetof(EntitySnapshot, lightrange));
}

void Ent_CommitAndLink(ENTITY& entity) {
    Ent_CommitState(entity);
    Ent_FindLeaves(entity);
}

void Ent_PlaceRelative(ENTITY& entity, ENTITY* parent) {
    if (!parent) return;
    entity.parent = parent;
    Ent_SyncFloats(entity);
    const Euler own = entity.float_angle, base = parent->float_angle;
    entity.float_pos = Vec_MulMat(entity.float_pos, Mat_FromAngle(base)) + parent->float_pos;
    entity.float_angle = {own.pan + base.pan, own.tilt + base.tilt, own.roll + base.roll};
    entity.pos = Vec_FloatToVar(entity.float_pos);
    entity.angle = Ang_FloatToVar(entity.float_angle);
}

bool Ent_NeedsCollider(const ENTITY& entity) {
    constexpr uint32_t kSolidKinds = kModelLevel | kModelMesh | kModelSprite | kModelTerrain;
    return (entity.model->flags & kSolidKinds) && !(entity.flags & EntFlag::kOutsideWorld);
}

}  // namespace tesmar
