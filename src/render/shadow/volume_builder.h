// The geometry of a stencil shadow volume: the silhouette of a mesh as a light sees it, pulled away from the light.
//
// The faces that look away from the light toggle their three edges in an edge list, so that an edge shared by two such
// faces cancels and only the silhouette stays. The list keeps the order that a plain list with swap-removal would have
// (a removed edge's place is taken by the last one); a hash index beside it finds an edge without a search, so a mesh
// costs time in proportion to its faces. Each side edge becomes a quad between the edge and its extruded copy. With the
// depth-fail method the volume is closed by the faces toward the light (near cap) and the others pushed away (far cap).
//
// Everything is in the mesh's own space, and nothing is allocated once the builder exists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/vec.h"

namespace tesmar {

inline constexpr int kShadowListVertices = 32768;
inline constexpr int kShadowEdges = 16384;
/// How far a volume reaches from its light, in units of the distance to the light when that is a point.
inline constexpr float kShadowExtrusion = 50000;
/// A light farther than this counts as a direction.
inline constexpr float kShadowPointRange = 10000;

/// Two vertex numbers of a mesh.
struct ShadowEdge {
    uint16_t a, b;
    bool operator==(const ShadowEdge&) const = default;
};

/// The silhouette edges of a set of faces, in the order a swap-removing list would hold them.
class ShadowEdgeList {
public:
    ShadowEdgeList();

    /// Forgets all edges, in constant time.
    void Clear();

    /// Removes (a, b) or (b, a) if it is listed; otherwise appends (a, b), unless the list is full. Returns false only
    /// for an edge that did not fit.
    bool Toggle(uint16_t a, uint16_t b);

    std::span<const ShadowEdge> Edges() const { return edges_; }

private:
    struct Slot {
        uint32_t key;
        uint32_t generation;  ///< The slot is empty unless this is the list's.
        uint16_t position;    ///< In `edges_`.
    };

    uint32_t Home(uint32_t key) const;
    bool Empty(const Slot& slot) const { return slot.generation != generation_; }
    void EraseSlot(uint32_t hole);

    std::vector<ShadowEdge> edges_;
    std::vector<Slot> slots_;
    uint32_t generation_ = 1;
};

/// Positions that lie every `stride` bytes, as in a vertex buffer whose vertices begin with their position.
struct StridedPositions {
    const std::byte* first;
    size_t stride;
    size_t count;

    Vec3 operator[](size_t index) const;
};

using ShadowFace = std::array<uint16_t, 3>;

/// Triangle lists of 12-byte positions, ready to be drawn from memory.
struct ShadowVolume {
    std::vector<Vec3> sides, near_cap, far_cap;
    ShadowEdgeList edges;
    bool depth_fail = false;
    bool truncated = false;  ///< Something did not fit, so the volume is incomplete.

    ShadowVolume();
};

/// Builds the volume of the faces, whose numbers must lie below `vertices.count` (a face that does not is skipped),
/// for a light at `light` in the same space. The volume's old contents are replaced.
void ShadowVolume_Build(ShadowVolume& volume, StridedPositions vertices, std::span<const ShadowFace> faces, Vec3 light,
                        bool depth_fail);

}  // namespace tesmar
