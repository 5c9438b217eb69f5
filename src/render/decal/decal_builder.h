// Laying a patch onto triangles: the ones that lie in a box around a point and face the decal's direction are copied,
// cut to the box and given texture coordinates that spread one bitmap over it.
//
// The box is |u.(x - P)| <= w/2, |v.(x - P)| <= h/2 and |n.(x - P)| <= depth, with n the direction of projection and u
// the bitmap's horizontal axis; a plane holds the points x with normal.x + d >= 0. In whole-triangle mode nothing is
// cut: a triangle is taken as it is unless it lies wholly outside one plane, and each decal vertex remembers the mesh
// vertex that it came from, so that the decal can follow an animated mesh.
//
// All positions are in one space, whichever the caller chose; the builder has fixed room and allocates nothing once
// made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/vec.h"

namespace tesmar {

inline constexpr int kDecalVertices = 4096;
inline constexpr int kDecalTriangles = 2048;
/// A triangle cut by six planes keeps at most this many corners.
inline constexpr int kDecalClipCorners = 9;

using DecalTriangle = std::array<uint16_t, 3>;

/// A plane of the decal's box; a point is inside when Vec_Dot(normal, x) + d >= 0.
struct DecalPlane {
    Vec3 normal;
    float d;
};

/// Where and how large a decal is.
struct DecalPlacement {
    Vec3 centre;
    Vec3 normal;  ///< Of unit length, pointing the way the decal is projected from.
    Vec3 u;       ///< Of unit length and across `normal`.
    float width, height, depth;
};

/// The bitmap's horizontal axis for a decal projected along `normal`, turned by `degrees` about it. Axes are
/// Direct3D's, y up: a floor or ceiling takes its axis across z, anything else across y.
Vec3 Decal_Axis(Vec3 normal, float degrees);

/// A polygon during clipping.
struct DecalPolygon {
    int count = 0;
    Vec3 positions[kDecalClipCorners];
    Vec3 normals[kDecalClipCorners];
};

/// Cuts a polygon at a plane. In whole-triangle mode the polygon stays as it is unless it lies wholly outside.
DecalPolygon Decal_ClipPlane(const DecalPlane& plane, const DecalPolygon& polygon, bool whole_triangles);

/// Vertices that lie every `stride` bytes, beginning with a position and a normal.
struct DecalSource {
    const std::byte* first;
    size_t stride;
    size_t count;
    std::span<const DecalTriangle> triangles;
    bool swap_yz = false;  ///< The vertices are in the other axis order, engine or Direct3D, than the decal.
};

class DecalBuilder {
public:
    DecalBuilder();

    /// Starts a decal. A capacity above 0 bounds it to that many triangles and twice that many vertices.
    void Begin(const DecalPlacement& placement, int capacity, bool whole_triangles, float facing_threshold);

    /// Collects the triangles of a mesh that reach into the box. Returns false once the builder is full; what was
    /// collected before stays. Triangles whose numbers lie outside the source are skipped.
    bool Collect(const DecalSource& source);

    /// Cuts a polygon to the box; the result may be empty.
    DecalPolygon ClipToBox(const DecalPolygon& polygon) const;

    /// Appends a polygon as a fan. False, with nothing added, when it does not fit.
    bool AddPolygon(const DecalPolygon& polygon, std::span<const uint16_t> sources = {});

    /// The texture coordinates of a collected position.
    std::array<float, 2> TexCoords(Vec3 position) const;

    const DecalPlacement& Placement() const { return placement_; }
    std::span<const DecalPlane, 6> Planes() const { return planes_; }
    std::span<const Vec3> Positions() const { return positions_; }
    std::span<const Vec3> Normals() const { return normals_; }
    std::span<const DecalTriangle> Triangles() const { return triangles_; }
    /// In whole-triangle mode, the source vertex of each collected vertex; zeros otherwise.
    std::span<const uint16_t> Sources() const { return sources_; }
    bool WholeTriangles() const { return whole_triangles_; }
    int TriangleLimit() const { return triangle_limit_; }
    int VertexLimit() const { return vertex_limit_; }

private:
    DecalPlacement placement_{};
    Vec3 v_{};
    std::array<DecalPlane, 6> planes_{};
    Box reach_box_{};
    float facing_threshold_ = 0;
    bool whole_triangles_ = false;
    int vertex_limit_ = kDecalVertices, triangle_limit_ = kDecalTriangles;

    std::vector<Vec3> positions_, normals_;
    std::vector<uint16_t> sources_;
    std::vector<DecalTriangle> triangles_;
};

}  // namespace tesmar
