// Movement by the BSP engine: the entity's box along the world's axes is traced in up to six passes. Each pass that is
// blocked slides the rest of the way along the planes met so far, or along the crease of two of them.
#include "collision/bsp/bsp_move.h"

#include <array>
#include <cmath>

#include "collision/bsp/bsp_world.h"
#include "collision/query/query.h"
#include "collision/results.h"
#include "collision/shapes/body.h"
#include "collision/shapes/container.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "formats/level/level_tree.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/model_record.h"
#include "world/model/model_table.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

// Carries an entity along a way given in var vectors and leaves the outcome in engine variables.
// Bsp_Move turns the request into one world vector, and a FlyMove made for that single move traces
// it pass by pass with Bsp_TraceWorld; the vector, the planes touched and the share still to go
// carry over between passes. Event functions run in the middle of this and may remove either
// entity, so both are held as EntityRef and looked up again after a send. Bsp_Move writes the
// entity's pos once, when the passes are over, so a pos set by an event function meanwhile is
// overwritten.
constexpr int kMaxPasses = 6;
constexpr size_t kMaxPlanes = 5;
constexpr float kOverbounce = 1.01f;
constexpr float kSmallComponent = 0.2f;
constexpr float kStuckReach = 4;
constexpr float kStuckShare = 100;

uint32_t move_counter = 0;

Vec3 OnGrid(Vec3 v) { return {Float_ToVarPrecision(v.x), Float_ToVarPrecision(v.y), Float_ToVarPrecision(v.z)}; }

float Friction() { return 1 - Var_ToFloat(ev::move_friction); }

void SetBounce(std::optional<Vec3> normal, Vec3 v) { Collide_SetBounce(normal.value_or(Vec3{}), v); }

// Takes out slightly more than the part of v that runs into the plane, so the result points a
// little off it: with a dot product of -10, 10.1 is added along the normal and 0.1 is left
// pointing away. Friction then scales the whole: a move_friction of 0.25 gives a factor of 0.75,
// and components smaller than 0.15 become 0.
Vec3 ClipVelocity(Vec3 v, Vec3 normal) {
    Vec3 clipped = (v - normal * (kOverbounce * Vec_Dot(v, normal))) * Friction();
    const float small = kSmallComponent * Friction();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(clipped[axis]) < small) clipped[axis] = 0;
    }
    return clipped;
}

class FlyMove {
public:
    FlyMove(ENTITY& entity, CollisionMode mode) : mover_(&entity), mode_(mode) {
        // The new stamp belongs to this move alone. Entities that get it in one pass are skipped
        // by the traces of the later passes.
        query_ = {BspQueryKind::kMove, mode, mover_, Bsp_MoverHull(entity), true, ++move_counter, mover_};
    }

    /// Moves from `position` by `v`; gives where the entity ends.
    Vec3 Run(Vec3 position, Vec3 v);

private:
    /// Whether the receiver had an event function to call.
    static bool Send(const EntityRef& receiver, uint32_t enable, int event, const EntityRef& sender) {
        return Collide_SendEvent(receiver, enable, event, sender).has_value();
    }
    // False once the mover is gone, so code that follows an event can ask without a test of its
    // own.
    bool Enabled(uint32_t bit) const { return mover_ && (mover_->emask & bit); }
    bool PassesThrough(const BspHit& hit, Vec3 v);
    bool Glide(const Plane& plane, float fraction, Vec3& v);

    EntityRef mover_;
    const CollisionMode mode_;
    BspQuery query_;
    std::vector<Vec3> planes_;
    // Share of v still to be travelled; it shrinks in Glide and is not touched when an obstacle is
    // passed through.
    float remaining_ = 1;
    bool stuck_sent_ = false;
    bool block_sent_ = false;
};

// Decides whether a hit leaves the way open. A push event that answers 0, or one that removes the
// obstacle, lets the mover through; no event function, or another answer, leaves the obstacle in
// the way unless Collide_Overruns then says otherwise. The normal is reversed because the obstacle
// is the one being told.
bool FlyMove::PassesThrough(const BspHit& hit, Vec3 v) {
    ENTITY* obstacle = hit.entity.Get();
    if (!obstacle) return false;
    const Vec3 normal = hit.plane.normal;
    if ((mode_ & ACTIVATE_PUSH) && obstacle->event && (obstacle->emask & EntEvent::ENABLE_PUSH)) {
        SetBounce(-normal, v);
        const auto answer = Collide_SendEvent(hit.entity, EntEvent::ENABLE_PUSH, EVENT_PUSH, mover_);
        if (ENTITY* still = hit.entity.Get()) still->move_stamp = query_.move_stamp;
        if (answer && *answer == 0) return true;
        if (!(obstacle = hit.entity.Get())) return true;
    }
    if ((mode_ & IGNORE_PUSH) && Collide_Overruns(mover_.Get(), *obstacle)) {
        SetBounce(-normal, v);
        Collide_SendEvent(hit.entity, EntEvent::ENABLE_PUSH, EVENT_PUSH, mover_);
        if (ENTITY* still = hit.entity.Get()) still->move_stamp = query_.move_stamp;
        return true;
    }
    return false;
}

// The fraction applies to what was left, not to the whole way: hits at 0.25 and then 0.5 leave
// 0.75 and then 0.375.
bool FlyMove::Glide(const Plane& plane, float fraction, Vec3& v) {
    remaining_ -= fraction * remaining_;
    if (planes_.size() >= kMaxPlanes) return false;
    planes_.push_back(plane.normal);
    for (size_t i = 0; i < planes_.size(); ++i) {
        const Vec3 clipped = ClipVelocity(v, planes_[i]);
        bool fits = true;
        // A direction clipped to one plane must not lead into another that is touched too. With a
        // single plane this holds at once, so the first contact always gives a direction.
        for (size_t j = 0; j < planes_.size() && fits; ++j) fits = j == i || Vec_Dot(clipped, planes_[j]) >= 0;
        if (fits) {
            v = clipped;
            return true;
        }
    }
    // The crease is tried for exactly two planes; with three or more and no fitting direction, the
    // mover stops.
    if (planes_.size() != 2) return false;
    const Vec3 crease = Vec_Cross(planes_[0], planes_[1]);
    v = crease * Vec_Dot(crease, v);
    return true;
}

Vec3 FlyMove::Run(Vec3 position, Vec3 v) {
    const Vec3 requested = v, start = position;
    ev::normal->x = ev::normal->y = ev::normal->z = 0;
    ev::bounce = ev::vglide = {};
    bool stuck_in_level = false;

    for (int pass = 0; pass < kMaxPasses && mover_; ++pass) {
        position = OnGrid(position);
        const BspHit hit = Bsp_TraceWorld(query_, position, OnGrid(position + v * remaining_));
        // The position has not advanced here, so the next pass traces the same stretch again, now
        // without the stamped obstacle. Each one passed this way uses up one of the six passes.
        if (PassesThrough(hit, v)) continue;
        ev::in_solid = 0;
        ev::in_passable = (hit.flags & kTraceIntoPassable) ? kVarOne : 0;

        if (hit.flags & kTraceAllSolid) {
            Collide_NoteContact(mover_, hit.entity);
            if (Send(mover_, EntEvent::ENABLE_STUCK, EVENT_STUCK, hit.entity)) stuck_sent_ = true;
            if (!hit.entity) {
                stuck_in_level = true;
                break;
            }
            // Held by an entity, the mover tries again with half the vector, and the stamp keeps
            // that entity out of the next trace. Two such entities in turn bring 16 down to 8 and
            // then 4.
            v *= 0.5f;
            if (ENTITY* obstacle = hit.entity.Get()) obstacle->move_stamp = query_.move_stamp;
            if (!stuck_sent_ && Enabled(EntEvent::ENABLE_ENTITY)) {
                SetBounce(std::nullopt, v);
                Send(mover_, EntEvent::ENABLE_ENTITY, EVENT_ENTITY, hit.entity);
            }
            continue;
        }
        // Planes count together only while the mover stays in one spot; once it has advanced, the
        // earlier ones no longer bound it.
        if (hit.fraction > 0) {
            position = hit.end;
            planes_.clear();
        }
        if (hit.fraction >= 1) break;

        Collide_NoteContact(mover_, hit.entity);
        if (hit.entity) {
            SetBounce(hit.plane.normal, v);
            // The event functions below may overwrite these two, for example by a trace of their
            // own, so they are kept and put back for the mover's script to read.
            const VECTOR normal = *ev::normal, bounce = ev::bounce;
            Send(mover_, EntEvent::ENABLE_ENTITY, EVENT_ENTITY, hit.entity);
            if (ENTITY* obstacle = hit.entity.Get(); obstacle && (obstacle->emask & EntEvent::ENABLE_IMPACT)) {
                SetBounce(-hit.plane.normal, v);
                Send(hit.entity, EntEvent::ENABLE_IMPACT, EVENT_IMPACT, mover_);
            }
            if (ENTITY* obstacle = hit.entity.Get(); obstacle && obstacle->body) obstacle->body->Enable(true);
            *ev::normal = normal;
            ev::bounce = bounce;
            if (Enabled(EntEvent::ENABLE_ENTITY) && (mode_ & kStopAtEvent)) break;
        } else if (!hit.entity.Lost()) {
            SetBounce(hit.plane.normal, v);
            if (Enabled(EntEvent::ENABLE_BLOCK) && !block_sent_) {
                block_sent_ = true;
                Send(mover_, EntEvent::ENABLE_BLOCK, EVENT_BLOCK, {});
                if (mode_ & kStopAtEvent) break;
            }
        }
        if (!(mode_ & GLIDE) || !mover_) break;
        const Vec3 before = v;
        if (!Glide(hit.plane, hit.fraction, v)) break;
        if (ev::move_restrict) v.z = 0;
        // Sliding that has turned against the requested direction ends the move at the contact,
        // which prevents jitter in a corner.
        if (Vec_Dot(v, requested) < 0) {
            if (Enabled(EntEvent::ENABLE_STUCK)) stuck_sent_ = Send(mover_, EntEvent::ENABLE_STUCK, EVENT_STUCK, {});
            break;
        }
        ev::vglide = ev::vglide + Vec_FloatToVar(v - before);
    }

    if (stuck_in_level) {
        // A mover trapped in the level goes half its way untested, so that it can get out.
        v *= 0.5f;
        // Counted from the start, so ground gained in earlier passes is dropped.
        position = start + v;
        if (!stuck_sent_ && Enabled(EntEvent::ENABLE_BLOCK) && !block_sent_) {
            SetBounce(std::nullopt, v);
            Send(mover_, EntEvent::ENABLE_BLOCK, EVENT_BLOCK, {});
        }
    }
    const auto manhattan = [](Vec3 d) { return std::abs(d.x) + std::abs(d.y) + std::abs(d.z); };
    // Reports a move that came to almost nothing, less than a hundredth of the request by the sum
    // of its axes: for (300, 100, 0) that is less than 4. Requests of 4 or less are left out.
    if (!stuck_sent_ && Enabled(EntEvent::ENABLE_STUCK) && manhattan(requested) > kStuckReach &&
        manhattan(position - start) * kStuckShare < manhattan(requested)) {
        Send(mover_, EntEvent::ENABLE_STUCK, EVENT_STUCK, {});
    }
    return position;
}

}  // namespace

var Bsp_Move(ENTITY* entity, const VECTOR* relative, const VECTOR* absolute, CollisionMode mode) {
    // An entity without a model has no hull for the level's hulls to meet.
    if (!entity || entity->model == &Model_Null() || !Level_IsLoaded()) return ev::result = -kVarOne;
    if (!Api_CheckLevelCall()) return 0;
    EntityRef mover(entity);
    Vec3 v = absolute ? Vec_VarToFloat(*absolute) : Vec3{};
    if (relative && (relative->x || relative->y || relative->z)) {
        v += Vec_MulMat(Vec_VarToFloat(*relative), Mat_FromAngle(entity->angle));
    }
    if (ev::move_restrict) v.z = 0;
    const Vec3 start = Vec_VarToFloat(entity->pos);
    v = Vec_WayWithinVarRange(start, v);
    Vec3 end = start;

    if (!(entity->flags & EntFlag::PASSABLE)) {
        // Without a way there is nothing to trace, but entities in trigger range are still told.
        if (v == Vec3{}) {
            Bsp_TriggerCheck(*entity, mode);
        } else {
            end = FlyMove(*entity, mode).Run(start, v);
        }
    } else {
        end = start + v;
        const LevelRecord* level = Level_State().record;
        // A passable entity is not stopped by anything; only the content of the level at its
        // destination is looked up, as a point in hull 0.
        const int32_t content = level ? Hull_PointContent(level->hulls[0], end) : kContentsOpen;
        ev::in_passable = content == kContentsPassable ? kVarOne : 0;
        ev::in_solid = content == kContentsSolid ? kVarOne : 0;
        Bsp_TriggerCheck(*entity, mode);
    }
    // An event may have removed the entity, and from here on the plain pointer is used again.
    if (!mover) return ev::result = 0;
    entity->pos = Vec_FloatToVar(end);
    if (entity->shape) entity->shape->PlaceGeoms();
    // Measured from the stored pos, so speed and result agree with the position that scripts read,
    // after conversion to var.
    const Vec3 moved = Vec_VarToFloat(entity->pos) - start;
    ev::my_speed = Vec_FloatToVar(moved);
    ev::result = Var_FromFloat(Vec_Length(moved));
    if (ev::result > 0) {
        Ent_LinkBSP(*entity);
        entity->eflags |= EntState::kMoved;
    }
    return ev::result;
}

}  // namespace tesmar
