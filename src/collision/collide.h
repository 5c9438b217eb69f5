// Moving, turning and tracing, by whichever of the two collision engines applies.
//
// The shape engine (query/, movement/) meets polygons and turned boxes. The BSP engine (bsp/) meets the hulls that were
// compiled into the level, and boxes along the world's axes. It is chosen only in a level that has a tree, by USE_AABB
// or by ENABLE_POLYCOLLISION below 1. Every function here leaves its answer in `result` too.
#pragma once

#include "collision/modes.h"

namespace tesmar {

struct ENTITY;

/// Moves the entity by `relative`, in its own axes, plus `absolute`. Returns the distance moved; -1 without a level.
var Collide_Move(ENTITY& entity, const VECTOR& relative, const VECTOR& absolute, var mode);

/// Turns the entity unless that would put it into something. Returns 1 if it has turned, else 0.
var Collide_Rotate(ENTITY& entity, const ANGLE& angles, var mode);

/// Traces for `me`, past `you`. Returns the distance to the hit, or 0.
var Collide_TraceChosen(const VECTOR& from, const VECTOR& to, var mode);

/// The same, but always by the shape engine.
var Collide_Trace(const VECTOR& from, const VECTOR& to, var mode);

/// The script function `trace`: the mode is TRACE_MODE, and a level of faces always takes the BSP engine.
var Collide_TraceLegacy(const VECTOR& from, const VECTOR& to);

/// The script function `ent_move`, which is to Collide_Move what `trace` is to a trace. The mode is MOVE_MODE.
var Collide_MoveLegacy(ENTITY& entity, const VECTOR& relative, const VECTOR& absolute);

/// WDL's instruction MOVE: glides `me` by the BSP engine, in a fixed mode.
void Collide_MoveInstruction(const VECTOR& relative, const VECTOR& absolute);

}  // namespace tesmar
