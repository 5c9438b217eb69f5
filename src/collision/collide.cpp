// The script functions' way into the shape engine: the mode as the scripts' variables record it, the bits that
// movement always adds, and the angles of a rotation.
#include "collision/collide.h"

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

int32_t HullContents(const LevelHull& hull, Vec3 point) {
    int32_t child = hull.first_node;
    // The reader refuses cycles; the bound keeps a bad tree from holding the engine all the same.
    for (size_t steps = 0; !Bsp_IsLeaf(child) && steps <= hull.nodes.size(); ++steps) {
        if (static_cast<size_t>(child) >= hull.nodes.size()) return kContentsSolid;
        const ClipNode& node = hull.nodes[child];
        if (node.plane >= hull.planes.size()) return kContentsSolid;
        child = node.children[BspPlane_Distance(hull.planes[node.plane], point) >= 0 ? 0 : 1];
    }
    return Bsp_IsLeaf(child) ? child : kContentsSolid;
}

}  // namespace

var Collide_Move(ENTITY& entity, const VECTOR* relative, const VECTOR* absolute, var mode) {
    ev::move_mode = mode;
    ev::result = Move_Entity(&entity, relative, absolute, Mode_FromVar(mode | kMoverBits));
    return ev::result;
}

var Collide_MoveLegacy(const VECTOR& relative, const VECTOR& absolute) {
    return Move_Entity(engine.me, &relative, &absolute, Mode_FromVar(ev::move_mode | kMoverBits));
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
    const bool turned = Rotate_Entity(entity, old_angles, bits & ~(USE_AXIS | USE_AXISR));
    if (!turned) entity.angle = kept;
    if (entity.shape) entity.shape->PlaceGeoms();
    ev::result = turned ? kVarOne : 0;
    return ev::result;
}

var Collide_Trace(const VECTOR& from, const VECTOR& to, var mode) {
    ev::move_mode = mode;
    return Trace_Run(from, to, Mode_FromVar(mode));
}

var Collide_TraceLegacy(const VECTOR& from, const VECTOR& to) {
    return Trace_Run(from, to, Mode_FromVar(ev::trace_mode));
}

var Collide_Content(const VECTOR& position) {
    const LevelRecord* level = Level_State().record;
    if (!Level_IsLoaded() || !level) return 0;
    switch (HullContents(level->hulls[0], Vec_VarToFloat(position))) {
        case kContentsSolid: return Var_FromInt(CONTENT_SOLID);
        case kContentsPassable: return Var_FromInt(CONTENT_PASSABLE);
        default: return Var_FromInt(CONTENT_EMPTY);
    }
}

}  // namespace tesmar
