// The side planes go through the eye and the edges of the picture plane at depth 1, which the centre fractions place
// off centre; an orthographic camera has parallel sides at its extents instead.
#include "world/view/frustum.h"

#include <algorithm>

#include "world/view/camera.h"

namespace tesmar {
namespace {

/// A plane through `point`, facing into the volume.
Plane PlaneAt(Vec3 normal, Vec3 point) { return {normal, Vec_Dot(normal, point)}; }

/// The corner of the box farthest along the normal.
Vec3 FarCorner(const Box& box, Vec3 normal) {
    return {normal.x >= 0 ? box.max.x : box.min.x, normal.y >= 0 ? box.max.y : box.min.y,
            normal.z >= 0 ? box.max.z : box.min.z};
}

bool BoxInFront(const Plane& plane, const Box& box) { return Plane_Distance(plane, FarCorner(box, plane.normal)) > 0; }

}  // namespace

Frustum Frustum_Build(const Camera& camera) {
    const Vec3 forward = camera.axes[0], right = -camera.axes[1], up = camera.axes[2];
    Frustum frustum = {};
    if (camera.ortho) {
        // Extents given the wrong way round mirror the picture; the box that is seen stays the same.
        const OrthoExtents& e = camera.extents;
        const auto [left, right_edge] = std::minmax(e.left, e.right);
        const auto [bottom, top] = std::minmax(e.bottom, e.top);
        frustum.sides = {PlaneAt(-right, camera.eye + right * right_edge), PlaneAt(right, camera.eye + right * left),
                         PlaneAt(up, camera.eye + up * bottom), PlaneAt(-up, camera.eye + up * top)};
    } else {
        // In (right, up, forward): each side leans out by the part of the picture plane on its side of the centre.
        const float fx = camera.center_fraction_x, fy = camera.center_fraction_y;
        const Vec3 leans[4] = {{-1 / ((1 - fx) * camera.plane_width), 0, 1},
                               {1 / (fx * camera.plane_width), 0, 1},
                               {0, 1 / ((1 - fy) * camera.plane_height), 1},
                               {0, -1 / (fy * camera.plane_height), 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 lean = Vec_NormalizeUnit(leans[i]);
            frustum.sides[i] = PlaneAt(forward * lean.z + right * lean.x + up * lean.y, camera.eye);
        }
    }
    frustum.far_plane = PlaneAt(-forward, camera.eye + forward * camera.far_clip);
    return frustum;
}

bool Frustum_BoxVisible(const Frustum& frustum, const Box& box, FarPlane far_plane) {
    for (const Plane& side : frustum.sides) {
        if (!BoxInFront(side, box)) return false;
    }
    if ((far_plane == FarPlane::kCuts || frustum.clip_plane) && !BoxInFront(frustum.far_plane, box)) return false;
    return !frustum.clip_plane || BoxInFront(*frustum.clip_plane, box);
}

}  // namespace tesmar
