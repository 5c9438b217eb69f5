// Moving, turning and tracing, as the script functions ask for them, by whichever of the two engines applies.
//
// The shape engine (query/, movement/) meets polygons and turned boxes. The BSP engine (bsp/) meets the hulls that were
// compiled into the level, and boxes along the world's axes. It is chosen only in a level that has a tree, by USE_AABB
// or by ENABLE_POLYCOLLISION below 1. Every function here leaves its answer in `result` too.
#pragma once

#include "collision/modes.h"

namespace tesmar {

struct ENTITY;

/// Moves the entity by `relative`, in its own axes, plus `absolute`; a null vector is no movement. Returns the
/// distance moved; -1 without a level. The mode goes to MOVE_MODE.
var Collide_Move(ENTITY& entity, const VECTOR* relative, const VECTOR* absolute, var mode);

/// WDL's MOVE instruction: Collide_Move for `me`, in a mode of bits that a `var` cannot hold all of.
var Collide_MoveInstruction(const VECTOR* relative, const VECTOR* absolute);

/// The script function `ent_move`: Collide_Move for `me`, in the mode MOVE_MODE.
var Collide_MoveLegacy(const VECTOR& relative, const VECTOR& absolute);

/// Turns the entity by `angles` unless that would put it into something. Returns 1 if it has turned, else 0.
var Collide_Rotate(ENTITY& entity, const ANGLE& angles, var mode);

/// Traces for `me`, past `you`. Returns the distance to the hit, or 0. The mode goes to MOVE_MODE.
var Collide_Trace(const VECTOR& from, const VECTOR& to, var mode);

/// The script function `trace`: the mode is TRACE_MODE, which stays as it is. In a level of faces with a tree it is
/// always the BSP engine's trace; elsewhere it is Collide_Trace, which also sets MOVE_MODE.
var Collide_TraceLegacy(const VECTOR& from, const VECTOR& to);

/// CONTENT_EMPTY, CONTENT_PASSABLE or CONTENT_SOLID at a position, by the level's hull and the entities there; `you`
/// becomes the entity that holds it. 0 without a level.
var Collide_Content(const VECTOR& position);

/// The same for what one entity holds at a position, by its map's hull or its box; CONTENT_EMPTY outside it.
var Collide_PointContent(const ENTITY& entity, const VECTOR& position);

}  // namespace tesmar
