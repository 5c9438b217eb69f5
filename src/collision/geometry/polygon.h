// Convex polygons, and clipping them against planes.
#pragma once

#include <vector>

#include "base/vec.h"

namespace tesmar {

/// The corners in order around it; none for a polygon that has been clipped away.
using ConvexPolygon = std::vector<Vec3>;

/// The part of the polygon in front of the plane. Points within `tolerance` count as lying on it, and a polygon that
/// lies on it altogether survives only with `keep_on_plane`.
ConvexPolygon Polygon_Clip(ConvexPolygon polygon, const Plane& plane, bool keep_on_plane, float tolerance);

/// A square on the plane that is larger than any level.
ConvexPolygon Polygon_FromPlane(const Plane& plane);

/// The plane through the first three corners, which run clockwise seen from its front.
Plane Polygon_Plane(const ConvexPolygon& polygon);

/// The area; 0 without three corners.
float Polygon_Area(const ConvexPolygon& polygon);

}  // namespace tesmar
