// A ray against triangles, for picking: the nearest hit of either side of a triangle, the first one on a tie.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/matrix.h"
#include "base/vec.h"

namespace tesmar {

struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< Hits are at origin + distance * direction.
};

/// Where a ray crosses a triangle: the ray parameter and the barycentric weights of b and c.
struct RayHit {
    size_t triangle;
    float u, v;
    float distance;
};

/// Whether the ray meets the triangle at a parameter of 0 or more.
std::optional<RayHit> Ray_HitTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c);

/// Whether the ray meets the box, from the inside too.
bool Ray_HitsBox(const Ray& ray, const Box& box);

/// Positions every `stride` bytes, as in a vertex buffer whose vertices begin with theirs.
struct PickVertices {
    const std::byte* first;
    size_t stride;
    size_t count;
};

/// The nearest hit among triangles; a triangle with a number outside the vertices is skipped.
std::optional<RayHit> Ray_HitTriangles(const Ray& ray, PickVertices vertices,
                                       std::span<const std::array<uint16_t, 3>> triangles);

/// The nearest hit on a convex polygon, as the fan of its first corner.
std::optional<RayHit> Ray_HitFan(const Ray& ray, PickVertices vertices);

/// The ray in the space of an object that `world` places, or nothing for a matrix without inverse. The direction keeps
/// the length that the transformation gives it, so that ray parameters stay world distances.
std::optional<Ray> Ray_ToObject(const Ray& ray, const Mat4& world);

}  // namespace tesmar
