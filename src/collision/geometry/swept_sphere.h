// A unit sphere that starts at the origin, against one triangle. The swept hull scales its ellipsoid to this.
//
// The sums are in double precision: a level's triangle can be thousands of radii long, and the quadratic for an edge
// subtracts two products of its squared length.
#pragma once

#include <array>
#include <optional>

#include "base/vec.h"

namespace tesmar {

struct SphereContact {
    double time;  ///< as a fraction of the movement; for a sphere that starts inside, minus its depth
    Vec3 point;
};

/// Where the sphere first touches the front of the triangle as it moves by `movement`.
std::optional<SphereContact> Swept_TestTriangle(const std::array<Vec3, 3>& corners, Vec3 movement);

/// Where the standing sphere cuts the triangle, unless that looks along the unit or zero vector `direction`.
std::optional<Vec3> Swept_TestTriangleStanding(const std::array<Vec3, 3>& corners, Vec3 direction);

}  // namespace tesmar
