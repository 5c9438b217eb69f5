// Tests against a turned box, which is how the shape engine meets an entity without POLYGON.
//
// Two boxes are apart exactly when one of fifteen axes separates them: the three of each box and the nine cross
// products. For a moving box each axis gives the stretch of the way over which the two overlap on it; they first touch
// where the last of those stretches begins, and that axis is the normal of the contact.
#pragma once

#include <optional>

#include "base/matrix.h"
#include "collision/geometry/surface_hit.h"

namespace tesmar {

struct OrientedBox {
    Vec3 centre;
    Mat3 axes;  ///< a unit axis in each row, as Mat_FromAngle gives them
    Vec3 half_extents;
};

/// Where `mover` first meets `target` within `length` along the unit `direction`. If they overlap at the start, the
/// contact lies in the overlap and its distance is at most 0. A length of 0 gives Box_OverlapFind.
std::optional<SurfaceHit> Box_SweepFind(const OrientedBox& mover, const OrientedBox& target, Vec3 direction,
                                        float length);

/// The contact of two standing boxes, on a face of `target` that does not look along `direction` (which may be zero).
std::optional<SurfaceHit> Box_OverlapFind(const OrientedBox& mover, const OrientedBox& target, Vec3 direction);

/// Where the segment enters the box; or, if it starts inside, where its line leaves it.
std::optional<SurfaceHit> Box_SegmentHit(const OrientedBox& box, Vec3 origin, Vec3 direction, float length);

}  // namespace tesmar
