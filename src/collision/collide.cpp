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

namespace tesmar {
namespace {

/// Movement and rotation always pass through their own entity, and sweep its hull.
constexpr var kMoverBits = Var_FromInt(IGNORE_ME | USE_BOX);

/// Whether the level is one of faces with a tree, where the older functions always take the BSP engine.
bool IsFaceLevelWithTree() {
    const LevelRecord* level = Level_State().record;
    return level && !level->without_bsp && level->meshes.empty() && !level->hulls[0].nodes.empty();
}

}  // namespace

var Collide_Move(ENTITY& entity, const VECTOR* relative, const VECTOR* absolute, var mode) {
    ev::move_mode = mode;
    const CollisionMode bits = Mode_FromVar(mode | kMoverBits);
    if (Bsp_Chosen(bits)) return Bsp_Move(&entity, relative, absolute, bits);
    ev::result = Move_Entity(&entity, relative, absolute, bits);
    return ev::result;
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
    const bool turned = Bsp_Chosen(bits) || Rotate_Entity(entity, old_angles, bits & ~(USE_AXIS | USE_AXISR));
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
    const CollisionMode bits = Mode_FromVar(ev::trace_mode);
    return IsFaceLevelWithTree() || Bsp_Chosen(bits) ? Bsp_Trace(from, to, bits) : Trace_Run(from, to, bits);
}

var Collide_Content(const VECTOR& position) {
    const LevelRecord* level = Level_State().record;
    if (!Level_IsLoaded() || !level) return 0;
    switch (Hull_PointContent(level->hulls[0], Vec_VarToFloat(position))) {
        case kContentsSolid: return Var_FromInt(CONTENT_SOLID);
        case kContentsPassable: return Var_FromInt(CONTENT_PASSABLE);
        default: return Var_FromInt(CONTENT_EMPTY);
    }
}

}  // namespace tesmar
