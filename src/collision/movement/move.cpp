// A movement is a walk of at most four swept steps. Each step stops 3/1024 short of what it meets, so that the next
// one starts clear of it; with GLIDE the rest of the way is turned along the surface, and a hull that starts inside a
// surface is pushed out along its normal.
#include "collision/movement/movement.h"

#include <cmath>

#include "collision/bsp/bsp_world.h"
#include "collision/shapes/body.h"
#include "collision/shapes/container.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr int kMaxSteps = 4;
// A walk ends once less than this is left to go.
constexpr float kShortestStep = 0.015f;
constexpr float kNoMovement = 0.0001f;
constexpr float kBackOff = 3;  ///< In 1/1024 units, before a contact.
// Slightly more than 1, so that a glide ends just in front of the surface and not exactly on it.
constexpr float kGlideLift = 1.01f;
// Longer than kShortestStep, so that a full push of this size still counts as a step.
constexpr float kShortestPush = 0.017f;
constexpr float kHeadOnFriction = 0.05f;
constexpr var kNoZGlide = 0x400;

bool HasMovement(Vec3 v) {
    return std::abs(v.x) >= kNoMovement || std::abs(v.y) >= kNoMovement || std::abs(v.z) >= kNoMovement;
}

/// Sends what running into a contact means to the mover and to what it hit.
void SendStepEvents(const CollQuery& query, const CollContact& contact, Vec3 movement) {
    Collide_SetBounce(contact.normal, movement);
    const EntityRef& mover = query.entity;
    const bool activated = query.mode & (ACTIVATE_SHOOT | ACTIVATE_SONAR);
    if (contact.owner) {
        Collide_SendShot(contact.owner, mover, query.mode);
        // A shot or sonar trace only notifies what it hit: no entity, impact or block event
        // follows, and no body is woken.
        if (activated) return;
        Collide_SendEvent(mover, EntEvent::ENABLE_ENTITY, EVENT_ENTITY, contact.owner);
        // The owner is looked up afresh after each event, since a handler may have removed it.
        if (ENTITY* obstacle = contact.owner.Get(); obstacle && (obstacle->emask & EntEvent::ENABLE_IMPACT)) {
            Collide_SetBounce(-contact.normal, movement);
            Collide_SendEvent(contact.owner, EntEvent::ENABLE_IMPACT, EVENT_IMPACT, mover);
        }
        if (ENTITY* obstacle = contact.owner.Get(); obstacle && obstacle->body) obstacle->body->Enable(true);
    } else if (!contact.owner.Lost() && !activated) {
        // Sent only if the contact never had an owner. One whose owner has vanished since is not
        // reported as a block.
        Collide_SendEvent(mover, EntEvent::ENABLE_BLOCK, EVENT_BLOCK, {});
    }
}

/// The stepping loop. Leaves the entity where the last step took it.
void Move_Sweep(Vec3 movement, ENTITY& entity, const EntityRef& ignore, CollisionMode mode) {
    // Read once for the whole walk, unlike the friction and pushback, which Move_Glide reads at
    // each step.
    const float min_z = Var_ToFloat(ev::move_min_z);
    Vec3 direction = Vec_NormalizeUnit(movement);
    float length = Float_ToVarPrecision(Vec_Length(movement));
    CollQuery query;
    query.mode = mode;
    query.entity = EntityRef(&entity);
    query.ignore = ignore;
    query.requested = movement;
    if (length < kShortestStep) return;

    for (int step = 0; step < kMaxSteps; ++step) {
        if (ev::move_restrict) direction.z = 0;
        // Events of the previous step may have removed the entity, so this must come before
        // `entity` is used again.
        if (!query.entity) return;
        const MoveStep done = Move_Step(query, Vec_VarToFloat(entity.pos), length, direction, step == 0);
        float moved = done.moved;
        if (moved < 0) {
            // The hull started inside a surface. The halved length caps the push in Move_Glide, so
            // that repeated pushes shrink; a box sweep has its overlap treated as a plain contact
            // instead, and glides.
            length *= 0.5f;
            if (done.hit && done.hit->box_sweep) moved = 0;
        }
        if (!done.hit) return;
        SendStepEvents(query, *done.hit, movement);
        if (!(query.mode & GLIDE) || !query.entity) return;
        // The position is read after the events, so a handler that moved the entity is respected,
        // while the target is still the one from before the step.
        Move_Glide(Vec_VarToFloat(entity.pos), done.hit->normal, done.target, min_z, moved, direction, length);
        if (length < kShortestStep) return;
    }
}

}  // namespace

void Move_Place(ENTITY& entity, Vec3 position) { entity.pos = Vec_FloatToVar(position); }

MoveStep Move_Step(CollQuery& query, Vec3 position, float length, Vec3 direction, bool first) {
    MoveStep step;
    step.target = position + direction * length;
    const float step_length = Vec_Distance(step.target, position);
    query.start = {Float_ToVarPrecision(position.x), Float_ToVarPrecision(position.y),
                   Float_ToVarPrecision(position.z)};
    query.end = {Float_ToVarPrecision(step.target.x), Float_ToVarPrecision(step.target.y),
                 Float_ToVarPrecision(step.target.z)};
    const CollResult result = Collide_RunTrace(query);
    step.hit = result.hit;
    step.moved = result.distance;
    if (result.hit && result.distance > 0) {
        // Rounds down to whole var units before backing off: a distance of 2.5 is 2560 units and
        // becomes 2557. Anything shorter than 3 units becomes 0. An overlap skips this and stays
        // negative, which tells the caller to push out.
        step.moved = std::max((std::floor(result.distance * kVarOne) - kBackOff) / kVarOne, 0.0f);
    }
    // Later steps leave the results alone, so scripts see the first contact and not those of the
    // glide.
    if (first) Collide_WriteResults(result, query.mode);

    // Looked up only now, as the entity may be gone once the trace has run.
    ENTITY* entity = query.entity.Get();
    if (!entity) return step;
    if (!result.hit) {
        Move_Place(*entity, position + direction * step_length);
        return step;
    }
    Collide_NoteContact(query.entity, result.hit->owner);
    if (step.moved > 0) Move_Place(*entity, position + direction * step.moved);
    return step;
}

void Move_Glide(Vec3 position, Vec3 normal, Vec3 target, float min_z, float moved, Vec3& direction, float& length) {
    const float friction = Var_ToFloat(ev::move_friction);
    Vec3 glide = {};
    if (moved >= 0) {
        const float facing = -Vec_Dot(direction, normal);
        // Facing is 1 for a head-on hit and 0 along the surface. Moving away or nearly head-on
        // leaves the glide at zero, which ends the walk; with friction 0.25 the bound is 0.9875.
        if (facing > 0 && facing < 1 - kHeadOnFriction * friction) {
            // From the origin to target (10, 0, -4) over a floor with normal (0, 0, 1), this gives
            // (10, 0, 0.04). Friction 0.25 then leaves a glide of (7.5, 0, 0.03).
            const Vec3 onto_plane = target - normal * (kGlideLift * Vec_Dot(target - position, normal));
            glide = (onto_plane - position) * (1 - friction);
        }
    } else {
        // At least kShortestPush but never beyond the remaining length: an overlap of 0.5 with 0.3
        // left pushes 0.3.
        const float push = std::min(length, std::max(-moved, kShortestPush));
        glide = normal * (push * Var_ToFloat(ev::move_pushback));
    }
    if ((ev::disable_z_glide & kNoZGlide) || ev::move_restrict || normal.z < min_z) glide.z = 0;
    // Measured after z is dropped, so the next step is no longer than the way that remains. At
    // zero the old direction stays, to avoid dividing by 0.
    length = Vec_Length(glide);
    if (length != 0) direction = glide / length;
}

var Move_Entity(ENTITY* entity, const VECTOR* relative, const VECTOR* absolute, CollisionMode mode) {
    if (!entity || !Level_IsLoaded()) return -kVarOne;
    if (!Api_CheckLevelCall()) return 0;
    // IGNORE_YOU means the `you` of the caller, which the reset clears.
    const EntityRef ignore(engine.you);
    ev::in_passable = ev::in_solid = 0;
    Collide_ResetResults();

    EntityRef mover(entity);
    const Vec3 start = Vec_VarToFloat(entity->pos);
    Vec3 movement = absolute ? Vec_VarToFloat(*absolute) : Vec3{};
    if (relative && (relative->x || relative->y || relative->z)) {
        // The relative part turns with the entity's angle, while the absolute part is added in
        // world axes.
        movement += Vec_MulMat(Vec_VarToFloat(*relative), Mat_FromAngle(entity->angle));
    }
    if (ev::move_restrict) movement.z = 0;
    movement = Vec_WayWithinVarRange(start, movement);

    if (HasMovement(movement)) {
        if (entity->shape && !(entity->flags & EntFlag::PASSABLE)) {
            Move_Sweep(movement, *entity, ignore, mode);
        } else {
            // Without a shape, or when passable, the entity goes the whole way unswept.
            Move_Place(*entity, start + movement);
            Bsp_TriggerCheck(*entity, mode);
        }
    }
    // Must precede every further use of `entity`, which an event during the walk may have removed.
    if (!mover) return 0;
    if (entity->shape) entity->shape->PlaceGeoms();
    // The net displacement from start to end, so a walk that glides around a corner reports less
    // than the path it took.
    const Vec3 moved = Vec_VarToFloat(entity->pos) - start;
    ev::my_speed = Vec_FloatToVar(moved);
    const var distance = Var_FromFloat(Vec_Length(moved));
    // The distance is in var units, so a movement too small to register there neither relinks the
    // entity nor marks it as moved.
    if (distance > 0) {
        Ent_LinkBSP(*entity);
        entity->eflags |= EntState::kMoved;
    }
    return distance;
}

}  // namespace tesmar
