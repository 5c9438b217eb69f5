/*
 * Checks the arguments of script calls that move, rotate, trace, test contents, fit hulls and
 * scan, then leaves the work to the Collide and Scan functions. A failed check gives 0 before any
 * of them runs. The functions without an entity or mode argument fill the gap themselves, with
 * engine.me or a fixed mode. The two hull functions first bring the entity's mesh up to date and
 * mark its hull as its own.
 */
#include "generated/api/collision.h"

#include "api/arguments.h"
#include "collision/collide.h"
#include "collision/scan/scan.h"
#include "collision/shapes/container.h"
#include "core/objects/engine_block.h"
#include "generated/constants/scan_modes.h"
#include "world/entity/entity.h"
#include "world/model/mesh_buffers.h"

namespace tesmar::api {
namespace {

// Lent to Collide_Move for a vector that c_move was not given. The object is constant and c_move
// casts that away only to fit the parameter type, so nothing may write through the pointer.
constexpr VECTOR kNoMovement = {};
constexpr CollisionMode kScanEntityMode = IGNORE_ME | SCAN_LIMIT;

/// What c_setminmax and c_updatehull take: the entity's own box, with its mesh as a script has left it.
void PrepareHull(ENTITY& entity) {
    Mesh_Commit(entity);
    // Nothing here clears this flag again, so it outlasts the call that set it.
    entity.eflags |= EntState::kOwnHull;
}

/// The position and angles of an object whose x, y and z are followed by pan, tilt and roll.
struct Placed {
    // Read through a cast from the object's first var, so the order and types must match the
    // object's own fields: three vars of position, then three of angles.
    VECTOR position;
    ANGLE angles;
};

}  // namespace

// With one vector missing the other still moves the entity. With both missing, relative becomes
// zeros, absolute stays null, and the pointer check below gives 0.
var c_move(ENTITY* entity, VECTOR* relative, VECTOR* absolute, var mode) {
    if (!ValidEntity(entity)) return 0;
    // Only the first vector that is left out stands for no movement.
    if (!relative) {
        relative = const_cast<VECTOR*>(&kNoMovement);
    } else if (!absolute) {
        absolute = const_cast<VECTOR*>(&kNoMovement);
    }
    if (!ValidPointers(relative, absolute)) return 0;
    return Collide_Move(*entity, relative, absolute, mode);
}

// Takes no entity and moves the one in engine.me, which therefore has to be valid.
var ent_move(VECTOR* relative, VECTOR* absolute) {
    if (!ValidPointers(relative, absolute) || !ValidEntity(engine.me)) return 0;
    return Collide_MoveLegacy(*relative, *absolute);
}

var c_rotate(ENTITY* entity, ANGLE* angles, var mode) {
    if (!ValidEntity(entity) || !ValidPointers(angles)) return 0;
    return Collide_Rotate(*entity, *angles, mode);
}

var c_trace(VECTOR* from, VECTOR* to, var mode) {
    if (!ValidPointers(from, to)) return 0;
    return Collide_Trace(*from, *to, mode);
}

var trace(VECTOR* from, VECTOR* to) {
    if (!ValidPointers(from, to)) return 0;
    return Collide_TraceLegacy(*from, *to);
}

var c_content(VECTOR* position, var) {
    if (!ValidPointers(position)) return 0;
    return Collide_Content(*position);
}

var content(VECTOR* position) { return c_content(position, 0); }

// Without an entity this is the same test as c_content; with one, the point is tested for that
// entity.
var ENT_CONTENT(ENTITY* entity, VECTOR* position) {
    if (!entity) return c_content(position, 0);
    if (!ValidEntity(entity) || !ValidPointers(position)) return 0;
    return Collide_PointContent(*entity, *position);
}

var c_setminmax(ENTITY* entity) {
    if (!ValidEntity(entity)) return 0;
    PrepareHull(*entity);
    return Collide_FitHull(*entity) ? kVarOne : 0;
}

var c_updatehull(ENTITY* entity, var frame) {
    if (!ValidEntity(entity)) return 0;
    PrepareHull(*entity);
    // Scripts count frames from 1 and Collide_UpdateHull from 0: frame 5 becomes 4, and frame 0
    // gives max(-1, 0), the same as frame 1.
    return Collide_UpdateHull(*entity, std::max(Var_ToInt(frame) - 1, 0)) ? kVarOne : 0;
}

var c_scan(VECTOR* position, ANGLE* angles, VECTOR* sector, var mode) {
    if (!ValidPointers(position, angles, sector)) return 0;
    return Scan_Entities(*position, *angles, *sector, Mode_FromVar(mode));
}

// The object must point to the first of six vars in a row, x to roll, because all six are read
// from there.
var SCAN_ENTITY(var* object, VECTOR* sector) {
    if (!ValidPointers(object, sector)) return 0;
    const Placed& placed = *reinterpret_cast<const Placed*>(object);
    return Scan_Entities(placed.position, placed.angles, *sector, kScanEntityMode);
}

var SCAN_PATH(var* object, VECTOR* sector) {
    if (!ValidPointers(object, sector)) return 0;
    const Placed& placed = *reinterpret_cast<const Placed*>(object);
    return Scan_Entities(placed.position, placed.angles, *sector, SCAN_PATHS);
}

}  // namespace tesmar::api
