/*
 * Cuts mesh triangles down to an oriented box and gathers the pieces as the vertices and triangles
 * of a decal. `Begin` turns a placement into six planes, a coarse bounding box and size limits,
 * and empties the buffers, so it has to come before `Collect`, which can then run for several
 * sources. Triangles that pass the index, bounds and facing tests go through `ClipToBox`, and
 * `AddPolygon` appends what remains. `TexCoords` projects a position onto the axes of the current
 * placement.
 */
#include "render/decal/decal_builder.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "base/matrix.h"

namespace tesmar {
namespace {

// The order in which the box's planes cut: the four sides, then the far face, then the near one.
constexpr int kClipOrder[6] = {0, 1, 2, 3, 5, 4};

// Zero or more means inside; with a unit normal the value is the distance from the plane.
float PlaneValue(const DecalPlane& plane, Vec3 point) { return Vec_Dot(plane.normal, point) + plane.d; }

// Copies the bytes because a vertex in a raw buffer need not be aligned for `Vec3`.
Vec3 ReadVec3(const std::byte* at) {
    Vec3 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

Vec3 Decal_Axis(Vec3 normal, float degrees) {
    // The reference must not be parallel to the normal, or the cross product vanishes. For a
    // normal of (0, 1, 0) the z axis is used, which gives u = (1, 0, 0).
    const bool level = std::fabs(normal.y) >= std::fabs(normal.x) + std::fabs(normal.z);
    const Vec3 reference = level ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 u = Vec_NormalizeUnit(Vec_Cross(normal, reference));
    if (degrees != 0) {
        // Turned as the engine turns, in its own axes: the exchange of y and z reverses the sense of rotation.
        const Vec3 turned =
            Vec_RotateAxis(Vec_SwapYZ(u), Vec_SwapYZ(normal), degrees * std::numbers::pi_v<float> / 180);
        u = Vec_SwapYZ(turned);
    }
    return u;
}

// Walks the edges and keeps the corners on the inner side, adding a point wherever an edge crosses
// the plane. The polygon must have at most `kDecalClipCorners` corners, the size of `values`.
DecalPolygon Decal_ClipPlane(const DecalPlane& plane, const DecalPolygon& polygon, bool whole_triangles) {
    float values[kDecalClipCorners];
    bool any_inside = false;
    for (int i = 0; i < polygon.count; ++i) {
        values[i] = PlaneValue(plane, polygon.positions[i]);
        any_inside |= values[i] >= 0;
    }
    if (!any_inside) return {};
    if (whole_triangles) return polygon;

    DecalPolygon result;
    auto emit = [&](Vec3 position, Vec3 normal) {
        if (result.count == kDecalClipCorners) return;  // a convex polygon cannot gain more; guard bad input anyway
        result.positions[result.count] = position;
        result.normals[result.count] = normal;
        ++result.count;
    };
    auto crossing = [&](int from, int to) {
        // The two values lie on different sides, so the divisor is not zero: from 3 to -1, t is
        // 3/4.
        const float t = values[from] / (values[from] - values[to]);
        emit(Vec_Lerp(polygon.positions[from], polygon.positions[to], t),
             Vec_Lerp(polygon.normals[from], polygon.normals[to], t));
    };
    for (int i = 0; i < polygon.count; ++i) {
        const int j = i == 0 ? polygon.count - 1 : i - 1;
        const bool inside = values[i] >= 0, previous_inside = values[j] >= 0;
        // On entering, the crossing goes before the corner; this keeps the points in winding
        // order.
        if (inside && !previous_inside) crossing(j, i);
        if (inside) emit(polygon.positions[i], polygon.normals[i]);
        if (!inside && previous_inside) crossing(j, i);
    }
    return result;
}

DecalBuilder::DecalBuilder() {
    positions_.reserve(kDecalVertices);
    normals_.reserve(kDecalVertices);
    sources_.reserve(kDecalVertices);
    triangles_.reserve(kDecalTriangles);
}

void DecalBuilder::Begin(const DecalPlacement& placement, int capacity, bool whole_triangles, float facing_threshold) {
    placement_ = placement;
    whole_triangles_ = whole_triangles;
    facing_threshold_ = facing_threshold;
    const Vec3 p = placement.centre, n = placement.normal, u = placement.u;
    v_ = Vec_Cross(n, u);
    const float half_w = placement.width / 2, half_h = placement.height / 2;
    // Normals point into the box. With width 4 and the centre at 10 along `u`, the first offset is
    // 2 - 10 = -8, so a point at 8 is on the plane and one at 7 is outside. Depth is not halved:
    // it extends fully to both sides of the centre.
    planes_ = {{
        {u, half_w - Vec_Dot(u, p)},
        {-u, Vec_Dot(u, p) + half_w},
        {v_, half_h - Vec_Dot(v_, p)},
        {-v_, Vec_Dot(v_, p) + half_h},
        {-n, Vec_Dot(n, p) + placement.depth},
        {n, placement.depth - Vec_Dot(n, p)},
    }};
    // A 3 by 4 decal reaches 5 from its centre along each axis, twice half the diagonal of its
    // face.
    const float reach = std::sqrt(placement.width * placement.width + placement.height * placement.height);
    reach_box_ = {p - Vec3{reach, reach, reach}, p + Vec3{reach, reach, reach}};

    // A capacity counts triangles and allows twice as many vertices; zero or less selects the full
    // limits.
    triangle_limit_ = capacity > 0 ? std::min(capacity, kDecalTriangles) : kDecalTriangles;
    vertex_limit_ = capacity > 0 ? std::min(2 * capacity, kDecalVertices) : kDecalVertices;
    positions_.clear();
    normals_.clear();
    sources_.clear();
    triangles_.clear();
}

DecalPolygon DecalBuilder::ClipToBox(const DecalPolygon& polygon) const {
    DecalPolygon clipped = polygon;
    for (int plane : kClipOrder) {
        clipped = Decal_ClipPlane(planes_[plane], clipped, whole_triangles_);
        if (clipped.count == 0) break;
    }
    return clipped;
}

bool DecalBuilder::AddPolygon(const DecalPolygon& polygon, std::span<const uint16_t> sources) {
    const int m = polygon.count;
    if (m < 3) return true;
    const int first = static_cast<int>(positions_.size());
    // Tested before anything is appended, so a refused polygon leaves the buffers as they were.
    // The limits themselves are not reached: capacity 10 admits up to 9 triangles and 19 vertices.
    if (first + m >= vertex_limit_ || static_cast<int>(triangles_.size()) + m - 2 >= triangle_limit_) return false;
    // Makes a fan around the first corner: four corners starting at vertex 8 give (8, 9, 10) and
    // (8, 10, 11).
    for (int k = 2; k < m; ++k) {
        triangles_.push_back(
            {static_cast<uint16_t>(first), static_cast<uint16_t>(first + k - 1), static_cast<uint16_t>(first + k)});
    }
    for (int i = 0; i < m; ++i) {
        positions_.push_back(polygon.positions[i]);
        normals_.push_back(polygon.normals[i]);
        sources_.push_back(i < static_cast<int>(sources.size()) ? sources[i] : 0);
    }
    return true;
}

bool DecalBuilder::Collect(const DecalSource& source) {
    for (const DecalTriangle& triangle : source.triangles) {
        if (triangle[0] >= source.count || triangle[1] >= source.count || triangle[2] >= source.count) continue;
        DecalPolygon polygon;
        polygon.count = 3;
        Box box = kEmptyBox;
        for (int i = 0; i < 3; ++i) {
            const std::byte* vertex = source.first + triangle[i] * source.stride;
            polygon.positions[i] = ReadVec3(vertex);
            polygon.normals[i] = ReadVec3(vertex + sizeof(Vec3));
            // Swapped before the tests below, so that bounds, facing and clipping all work on the
            // same axes.
            if (source.swap_yz) {
                polygon.positions[i] = Vec_SwapYZ(polygon.positions[i]);
                polygon.normals[i] = Vec_SwapYZ(polygon.normals[i]);
            }
            Box_AddPoint(box, polygon.positions[i]);
        }
        const bool overlaps = box.min.x < reach_box_.max.x && box.max.x > reach_box_.min.x &&
                              box.min.y < reach_box_.max.y && box.max.y > reach_box_.min.y &&
                              box.min.z < reach_box_.max.z && box.max.z > reach_box_.min.z;
        if (!overlaps) continue;

        const Vec3 face =
            Vec_Cross(polygon.positions[1] - polygon.positions[0], polygon.positions[2] - polygon.positions[0]);
        // Scaling the threshold by the face's length saves a division. The negated form also drops
        // triangles without area, where 0 > 0 is false, and those with NaN.
        if (!(Vec_Dot(face, placement_.normal) > Vec_Length(face) * facing_threshold_)) continue;

        const DecalPolygon clipped = ClipToBox(polygon);
        if (clipped.count == 0) continue;
        // Source indices are passed along just for uncut triangles, whose corners still match
        // them; cut ones record 0. A false result keeps the polygons added so far.
        if (!AddPolygon(clipped, whole_triangles_ ? std::span<const uint16_t>(triangle) : std::span<const uint16_t>{}))
            return false;
    }
    return true;
}

std::array<float, 2> DecalBuilder::TexCoords(Vec3 position) const {
    const Vec3 offset = position - placement_.centre;
    // The centre maps to (0.5, 0.5); with width 4, a point 2 along `u` gets 1. Width and height
    // must not be zero.
    return {Vec_Dot(offset, placement_.u) / placement_.width + 0.5f, Vec_Dot(offset, v_) / placement_.height + 0.5f};
}

}  // namespace tesmar
