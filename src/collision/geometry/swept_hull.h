// Moves a hull through a triangle mesh. Against polygons a hull is the ellipsoid inside its box.
//
// Each triangle near the way is carried into the space where that ellipsoid is a unit sphere at the origin, tested
// there (swept_sphere.h), and its contact carried back.
#pragma once

#include <vector>

#include "base/matrix.h"
#include "collision/geometry/surface_hit.h"
#include "collision/geometry/triangle_tree.h"

namespace tesmar {

struct SweptBox {
    Vec3 half_extents;
    Mat3 axes;   ///< the hull's own, a row each
    Vec3 start;  ///< of its centre
    Vec3 end;    ///< the same as `start` to ask what a standing hull cuts; such contacts have distance 1
    Vec3 standing_direction = {};  ///< a standing hull ignores triangles that look along this
};

struct SweptContact : SurfaceHit {
    uint32_t triangle;
};

/// One sweep of one mesh gives no more contacts than this: the nearest.
inline constexpr size_t kMaxSweptContacts = 99;

/// Appends, in no particular order, a contact for each triangle whose front the hull meets. The mesh stands at
/// `mesh_position`, turned by `mesh_axes`.
void Collide_SweptTriMesh(const TriangleTree& mesh, Vec3 mesh_position, const Mat3& mesh_axes, const SweptBox& hull,
                          std::vector<SweptContact>& contacts);

}  // namespace tesmar
