/*
 * Makes convex polygons by cutting: Polygon_FromPlane lays out a huge square on one plane, and
 * Polygon_Clip trims it by another plane, so that repeated cuts leave the face they enclose.
 * Corners keep their clockwise order throughout, and Polygon_Plane relies on that order to recover
 * the normal. No state is kept between calls.
 */
#include "collision/geometry/polygon.h"

namespace tesmar {
namespace {

/// Where the edge meets the plane: exactly on it, if the plane is axial.
Vec3 Crossing(Vec3 from, Vec3 to, const Plane& plane) {
    const float from_distance = Plane_Distance(plane, from);
    // The two ends lie on opposite sides, so the divisor is not zero. With distances 3 and -1 the
    // crossing is 3 / 4 of the way along.
    Vec3 point = from + (to - from) * (from_distance / (from_distance - Plane_Distance(plane, to)));
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(plane.normal[axis]) == 1) point[axis] = plane.normal[axis] * plane.distance;
    }
    return point;
}

}  // namespace

ConvexPolygon Polygon_Clip(ConvexPolygon polygon, const Plane& plane, bool keep_on_plane, float tolerance) {
    const auto in_front = [&](Vec3 point) { return Plane_Distance(plane, point) > tolerance; };
    const auto behind = [&](Vec3 point) { return Plane_Distance(plane, point) < -tolerance; };
    const bool any_behind = std::any_of(polygon.begin(), polygon.end(), behind);
    if (std::none_of(polygon.begin(), polygon.end(), in_front) && (any_behind || !keep_on_plane)) return {};
    // A polygon with nothing behind comes back untouched, so corners within the tolerance are not
    // moved onto the plane.
    if (!any_behind) return polygon;

    ConvexPolygon clipped;
    clipped.reserve(polygon.size() + 1);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec3 point = polygon[i];
        const Vec3 next = polygon[(i + 1) % polygon.size()];
        if (!behind(point)) clipped.push_back(point);
        // Only an edge that runs clear through the plane gets a new corner. One that ends on the
        // plane already has its corner there, and a second would be a duplicate.
        if ((in_front(point) && behind(next)) || (behind(point) && in_front(next)))
            clipped.push_back(Crossing(point, next, plane));
    }
    return clipped;
}

ConvexPolygon Polygon_FromPlane(const Plane& plane) {
    constexpr float kHalfSide = 300000;
    const Vec3 n = plane.normal;
    const bool faces_up = std::abs(n.z) > std::max(std::abs(n.x), std::abs(n.y));
    // The guide is the axis that cannot be nearly parallel to the normal, so what remains after
    // projecting it onto the plane has a usable length.
    const Vec3 guide = faces_up ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 up = Vec_NormalizeUnit(guide - n * Vec_Dot(guide, n)) * kHalfSide;
    const Vec3 right = Vec_Cross(up, n);
    const Vec3 centre = n * plane.distance;
    return {centre - right + up, centre + right + up, centre + right - up, centre - right - up};
}

Plane Polygon_Plane(const ConvexPolygon& polygon) {
    if (polygon.size() < 3) return {};
    const Vec3 normal = Vec_NormalizeUnit(Vec_Cross(polygon[2] - polygon[0], polygon[1] - polygon[0]));
    return {normal, Vec_Dot(normal, polygon[0])};
}

float Polygon_Area(const ConvexPolygon& polygon) {
    float area = 0;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        // A fan of triangles around corner 0. The unsigned areas add up correctly because the
        // polygon is convex.
        area += Vec_Length(Vec_Cross(polygon[i] - polygon[0], polygon[i + 1] - polygon[0])) / 2;
    }
    return area;
}

}  // namespace tesmar
