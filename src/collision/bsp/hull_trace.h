// Traces through a compiled clip hull: a tree of planes whose leaves say what fills their space.
//
// The hull of a size is the level as a point of the mover's origin meets it, so a box is traced as a point. A trace
// stops 1/32 unit before the plane through which it would enter solid space.
#pragma once

#include <cstdint>

#include "base/vec.h"

namespace tesmar {

struct LevelHull;

/// Bits of HullTrace::flags.
enum : uint32_t {
    kTraceAllSolid = 0x01,   ///< The whole way lies in solid space.
    kTraceSolidLeaf = 0x02,  ///< A solid leaf was visited: the way starts in solid.
    kTraceInSolid = 0x04,    ///< The walk was last in, or last crossed into, solid space.
    kTraceOpenLeaf = 0x10,
    kTracePassableLeaf = 0x20,
    kTraceIntoPassable = 0x40,   ///< The way crossed into passable space.
    kTracePassableFirst = 0x80,  ///< A passable leaf was met before any solid or open one.
    kTraceSolidFlags = kTraceAllSolid | kTraceSolidLeaf,
    kTracePassableFlags = kTracePassableLeaf | kTracePassableFirst,
};

struct HullTrace {
    float fraction = 1;  ///< Of the way that is free.
    Vec3 end = {};
    Plane plane = {};  ///< That was hit, facing the start.
    uint32_t flags = kTraceAllSolid;

    bool StartsSolid() const { return flags & kTraceSolidFlags; }
};

/// What fills the hull at a point: a leaf content, such as kContentsSolid; kContentsOpen for a hull without a tree.
int32_t Hull_PointContent(const LevelHull& hull, Vec3 point);

/// Traces from `start` to `end`. Unless `passable_is_open`, a way from outside passable space stops at its surface as
/// at a wall; a way that starts inside goes on to the first solid, or to the surface of other passable space.
HullTrace Hull_Trace(const LevelHull& hull, Vec3 start, Vec3 end, bool passable_is_open);

/// Traces against a box: the faces of `box`, whose volume is solid. The same rules as for a hull.
HullTrace Box_Trace(const Box& box, Vec3 start, Vec3 end);

}  // namespace tesmar
