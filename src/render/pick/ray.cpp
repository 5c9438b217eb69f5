/*
 * Tests a ray against triangles, polygon fans and boxes. Both mesh walks copy positions out of raw
 * vertex bytes, pass them to the same triangle test and keep the smallest ray parameter.
 * Ray_ToObject takes a world ray into the space of the vertices, so that they need no
 * transforming. No state is kept between calls.
 */
#include "render/pick/ray.h"

#include <cmath>
#include <cstring>

namespace tesmar {
namespace {

Vec3 PositionAt(const PickVertices& vertices, size_t index) {
    Vec3 position;
    std::memcpy(&position, vertices.first + index * vertices.stride, sizeof position);
    return position;
}

}  // namespace

// Solves origin + t * direction = a + u * edge1 + v * edge2 by Cramer's rule, and leaves as soon
// as a weight is out of range. The determinant may have either sign, so both sides count.
std::optional<RayHit> Ray_HitTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 edge1 = b - a, edge2 = c - a;
    const Vec3 p = Vec_Cross(ray.direction, edge2);
    const float determinant = Vec_Dot(edge1, p);
    if (std::fabs(determinant) < 1e-12f) return std::nullopt;  // the ray runs along the plane
    const float inverse = 1 / determinant;
    const Vec3 to_origin = ray.origin - a;
    const float u = Vec_Dot(to_origin, p) * inverse;
    if (u < 0 || u > 1) return std::nullopt;
    const Vec3 q = Vec_Cross(to_origin, edge1);
    const float v = Vec_Dot(ray.direction, q) * inverse;
    if (v < 0 || u + v > 1) return std::nullopt;
    const float distance = Vec_Dot(edge2, q) * inverse;
    if (distance < 0) return std::nullopt;
    return RayHit{0, u, v, distance};
}

bool Ray_HitsBox(const Ray& ray, const Box& box) {
    // Starting at 0 rejects a box behind the origin, whose `leave` is negative. Origin 0,
    // direction 2 and a box from 4 to 10 give the interval 2 to 5.
    float enter = 0, leave = 3e38f;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis], direction = ray.direction[axis];
        // A division by 0 could give NaN here; a parallel ray is either between the two planes or
        // misses.
        if (direction == 0) {
            if (origin < box.min[axis] || origin > box.max[axis]) return false;
            continue;
        }
        float near = (box.min[axis] - origin) / direction, far = (box.max[axis] - origin) / direction;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

std::optional<RayHit> Ray_HitTriangles(const Ray& ray, PickVertices vertices,
                                       std::span<const std::array<uint16_t, 3>> triangles) {
    std::optional<RayHit> best;
    for (size_t index = 0; index < triangles.size(); ++index) {
        const auto& triangle = triangles[index];
        if (triangle[0] >= vertices.count || triangle[1] >= vertices.count || triangle[2] >= vertices.count) continue;
        auto hit = Ray_HitTriangle(ray, PositionAt(vertices, triangle[0]), PositionAt(vertices, triangle[1]),
                                   PositionAt(vertices, triangle[2]));
        if (hit && (!best || hit->distance < best->distance)) {
            hit->triangle = index;
            best = hit;
        }
    }
    return best;
}

std::optional<RayHit> Ray_HitFan(const Ray& ray, PickVertices vertices) {
    std::optional<RayHit> best;
    const Vec3 first = vertices.count ? PositionAt(vertices, 0) : Vec3{};
    // Written as a sum because `count - 2` would wrap for fewer than two vertices. Four corners
    // give the triangles 0-1-2 and 0-2-3.
    for (size_t index = 0; index + 2 < vertices.count; ++index) {
        auto hit = Ray_HitTriangle(ray, first, PositionAt(vertices, index + 1), PositionAt(vertices, index + 2));
        if (hit && (!best || hit->distance < best->distance)) {
            hit->triangle = index;
            best = hit;
        }
    }
    return best;
}

std::optional<Ray> Ray_ToObject(const Ray& ray, const Mat4& world) {
    const auto inverse = Mat4_Inverse(world);
    if (!inverse) return std::nullopt;
    // With a world scale of 2, a direction of length 1 becomes 0.5, so a hit 5 object units away
    // has parameter 10, its world distance.
    return Ray{Mat4_TransformPoint(ray.origin, *inverse), Mat4_TransformNormal(ray.direction, *inverse)};
}

}  // namespace tesmar
