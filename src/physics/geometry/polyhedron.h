// The mass properties of a closed triangle mesh, by the divergence theorem: each integral over the volume becomes one
// over the faces, and each of those one over the edges of the face's projection onto a coordinate plane. All of it is
// in double precision, and exact for any closed mesh, convex or not.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "base/vec.h"

namespace tesmar {

/// ∫1, then ∫x, ∫y, ∫z, then ∫x², ∫y², ∫z², then ∫xy, ∫yz, ∫zx over the volume.
struct VolumeIntegrals {
    double volume = 0;
    std::array<double, 3> first = {}, second = {}, products = {};
};

/// Integrates over the volume that the triangles enclose, whichever way they wind. Triangles without area are left
/// out; a mesh that is not closed gives no meaningful answer.
VolumeIntegrals Poly_Integrate(std::span<const Vec3> vertices, std::span<const std::array<uint32_t, 3>> triangles);

/// An inertia tensor by rows, and whether its products are all negligible.
struct InertiaTensor {
    std::array<std::array<float, 3>, 3> rows = {};
    bool diagonal = false;
};

/// The tensor about the centroid for a body of that mass and this shape. Nothing for a shape without volume, and for
/// a tensor that is not positive definite, which no real body has.
std::optional<InertiaTensor> Poly_Inertia(const VolumeIntegrals& integrals, float mass);

}  // namespace tesmar
