// The BSP engine: points and boxes along the world's axes, against the level's clip hulls, the hulls of map entities,
// and the boxes of other entities.
#pragma once

#include "collision/bsp/hull_trace.h"
#include "collision/events.h"
#include "collision/modes.h"

namespace tesmar {

struct LevelRecord;

/// Whether the BSP engine serves a query in this mode: the level has a tree and hulls, and the mode asks for it.
bool Bsp_Chosen(CollisionMode mode);

/// What a query of the BSP engine is for; it decides which entities take part and which events are sent.
enum class BspQueryKind { kMove, kTrace, kTrigger };

struct BspQuery {
    BspQueryKind kind;
    CollisionMode mode;
    EntityRef mover;  ///< Passed through with IGNORE_ME; its PUSH and TRIGGER_RANGE count.
    Box box;          ///< The moving box, from the mover's origin; a point for traces of a ray.
    bool use_box;
    uint32_t move_stamp = 0;  ///< Entities with this stamp are passed, in a movement.
    EntityRef sized_by = {};  ///< With `use_box`, whose NARROW and FAT bits choose the hulls of levels and maps.
};

struct BspHit : HullTrace {
    EntityRef entity;  ///< Null for the level.
    bool passable_map = false;
};

/// The level and the entities near the way, nearest first. Events of triggers may run.
BspHit Bsp_TraceWorld(const BspQuery& query, Vec3 start, Vec3 end);

/// The script functions' trace by the BSP engine: the distance to the hit, -1 from inside solid, 0 for none. With
/// kKeepSurfaceColour in the mode, SCAN_TEXTURE leaves the colour and the flags of the last surface as they were.
var Bsp_Trace(const VECTOR& from, const VECTOR& to, CollisionMode mode);

/// Trigger events around an entity that was moved without a test.
void Bsp_TriggerCheck(ENTITY& entity, CollisionMode mode);

/// The hull of the size the entity's NARROW and FAT bits choose, in a level or a map's record.
const LevelHull& Bsp_HullFor(const LevelRecord& level, const ENTITY* mover, bool use_box);

/// The box that the entity moves as: its own hull, but a map's drawn in where it lies far beyond the map's own box.
Box Bsp_MoverHull(const ENTITY& entity);

}  // namespace tesmar
