// The script functions' way into the shape engine: the mode as the scripts' variables record it, the bits that
// movement always adds, and the angles of a rotation.
#include "collision/collide.h"

#include "collision/bsp/bsp_move.h"
#include "collision/bsp/bsp_world.h"
#include "collision/movement/movement.h"
#include "collision/movement/trace.h"
#include "collision/shapes/container.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "formats/level/level_tree.h"
#include "generated/constants/content.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

/// Movement and rotation always pass through their own entity, and sweep its hull.
constexpr var kMoverBits = Var_FromInt(IGNORE_ME | USE_BOX);

/// Whether the level is one of faces with a tree, where the older functions always take the BSP engine.
bool IsFaceLevelWithTree() {
    const LevelRecord* level = Level_State().record;
    return level && !level->without_bsp && level->meshes.empty() && !level->hulls[0].nodes.empty();
}

/// What fills an entity at a world point: its map's hull, or else its box, which a PASSABLE entity fills with passable
/// space; kContentsOpen outside.
int32_t EntityContent(const ENTITY& entity, Vec3 point) {
    const bool passable = entity.flags & EntFlag::PASSABLE;
    if (const LevelRecord* map = Model_Level(entity.model)) {
        const GeomPose pose = {Vec_VarToFloat(entity.pos), Mat_FromAngle(entity.angle)};
        const int32_t content = Hull_PointContent(map->hulls[0], pose.ToLocal(point));
        if (content == kContentsSolid && passable) return kContentsPassable;
        return content == kContentsSolid || content == kContentsPassable ? content : kContentsOpen;
    }
    const Vec3 from_origin = point - Vec_VarToFloat(entity.pos);
    const Box hull = {Vec_VarToFloat(entity.hull_min), Vec_VarToFloat(entity.hull_max)};
    if (!Box_Overlaps(hull, {from_origin, from_origin})) return kContentsOpen;
    return passable ? kContentsPassable : kContentsSolid;
}

/// The script's content code for what fills a point, with IN_SOLID or IN_PASSABLE set to match.
var ReportContent(int32_t content) {
    switch (content) {
        case kContentsSolid: ev::in_solid = kVarOne; return ev::result = Var_FromInt(CONTENT_SOLID);
        case kContentsPassable: ev::in_passable = kVarOne; return ev::result = Var_FromInt(CONTENT_PASSABLE);
        default: return ev::result = Var_FromInt(CONTENT_EMPTY);
    }
}

var MoveWithBits(ENTITY& entity, const VECTOR* relative, const VECTOR* absolute, CollisionMode bits) {
    bits |= Mode_FromVar(kMoverBits);
    if (Bsp_Chosen(bits)) return Bsp_Move(&entity, relative, absolute, bits);
    ev::result = Move_Entity(&entity, relative, absolute, bits);
    return ev::result;
}

}  // namespace

var Collide_Move(ENTITY& entity, const VECTOR* relative, const VECTOR* absolute, var mode) {
    ev::move_mode = mode;
    return MoveWithBits(entity, relative, absolute, Mode_FromVar(mode));
}

var Collide_MoveInstruction(const VECTOR* relative, const VECTOR* absolute) {
    // It glides with its box past itself, `you` and passable blocks, and its way ends at its first event.
    constexpr CollisionMode kBits =
        IGNORE_ME | IGNORE_YOU | IGNORE_PASSABLE | IGNORE_PUSH | ACTIVATE_SONAR | USE_BOX | GLIDE | kStopAtEvent;
    static_assert(kBits == 0x842A07);
    if (!engine.me) return -kVarOne;
    // MOVE_MODE keeps what of it a `var` can hold.
    ev::move_mode = static_cast<var>(kBits << kVarFractionBits);
    return MoveWithBits(*engine.me, relative, absolute, kBits);
}

var Collide_MoveLegacy(const VECTOR& relative, const VECTOR& absolute) {
    const CollisionMode bits = Mode_FromVar(ev::move_mode | kMoverBits);
    if (IsFaceLevelWithTree()) return Bsp_Move(engine.me, &relative, &absolute, bits);
    return engine.me ? Collide_Move(*engine.me, &relative, &absolute, ev::move_mode) : -kVarOne;
}

var Collide_Rotate(ENTITY& entity, const ANGLE& angles, var mode) {
    ev::move_mode = mode;
    const CollisionMode bits = Mode_FromVar(mode | kMoverBits);
    const Euler old_angles = Ang_VarToFloat(entity.angle);
    const ANGLE kept = entity.angle;
    if (bits & USE_AXISR) {
        entity.angle = Ang_Rotate(entity.angle, angles);
    } else if (bits & USE_AXIS) {
        entity.angle = Ang_Add(entity.angle, angles);
    } else {
        entity.angle = {Var_Add(entity.angle.pan, angles.pan), Var_Add(entity.angle.tilt, angles.tilt),
                        Var_Add(entity.angle.roll, angles.roll)};
    }
    // The BSP engine's boxes do not turn, so it lets every rotation be.
    const EntityRef turning(&entity);
    const bool turned = Bsp_Chosen(bits) || Rotate_Entity(entity, old_angles, bits & ~(USE_AXIS | USE_AXISR));
    // An event of the test may have removed the entity or loaded another level, whose entities may lie where it was.
    if (!turning) return ev::result = 0;
    if (!turned) entity.angle = kept;
    if (entity.shape) entity.shape->PlaceGeoms();
    ev::result = turned ? kVarOne : 0;
    return ev::result;
}

var Collide_Trace(const VECTOR& from, const VECTOR& to, var mode) {
    ev::move_mode = mode;
    const CollisionMode bits = Mode_FromVar(mode);
    return Bsp_Chosen(bits) ? Bsp_Trace(from, to, bits) : Trace_Run(from, to, bits);
}

var Collide_TraceLegacy(const VECTOR& from, const VECTOR& to) {
    // Elsewhere it is c_trace in the mode TRACE_MODE, which goes to MOVE_MODE as c_trace's mode does.
    if (IsFaceLevelWithTree()) return Bsp_Trace(from, to, Mode_FromVar(ev::trace_mode));
    return Collide_Trace(from, to, ev::trace_mode);
}

var Collide_Content(const VECTOR& position) {
    const LevelRecord* level = Level_State().record;
    ev::in_solid = ev::in_passable = 0;
    engine.you = nullptr;
    if (!Level_IsLoaded() || !level) return ev::result = 0;
    const Vec3 point = Vec_VarToFloat(position);
    int32_t content = Hull_PointContent(level->hulls[0], point);
    if (content != kContentsSolid) {
        // An entity that holds the point counts before the level, unless the level is solid there.
        Region_ForEach({point, point}, [&](const RegionItem& item) {
            if (item.kind != LinkKind::kEntity || !item.entity || content == kContentsSolid) return;
            if (item.entity->model->flags == 0) return;
            if (const int32_t inside = EntityContent(*item.entity, point); inside != kContentsOpen) {
                content = inside;
                engine.you = item.entity;
            }
        });
    }
    return ReportContent(content);
}

var Collide_PointContent(const ENTITY& entity, const VECTOR& position) {
    ev::in_solid = ev::in_passable = 0;
    if (!Level_IsLoaded() || !entity.model) return ev::result = 0;
    return ReportContent(EntityContent(entity, Vec_VarToFloat(position)));
}

}  // namespace tesmar
