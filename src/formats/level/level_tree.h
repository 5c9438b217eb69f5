// A level's BSP tree, its clip hulls and its visibility rows, in the form in which they are both read and used.
//
// Node 0 is the root, and child 0 lies in front of a node's plane. Leaf 0 is the solid space outside the level; bit i
// of a visibility row stands for leaf i + 1. Trees that the reader accepts have no cycles and no more than
// kMaxTreeDepth levels, so they may be walked by recursion.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/vec.h"

namespace tesmar {

/// What fills a leaf. Every other negative value is open space too.
inline constexpr int32_t kContentsSolid = -128;
inline constexpr int32_t kContentsPassable = -126;
inline constexpr int32_t kContentsOpen = -256;

inline constexpr int kMaxTreeDepth = 1024;
inline constexpr uint32_t kMaxVisibleLeaves = 32760;
inline constexpr int32_t kNoParent = -1;

/// Plane types below this are the number of the axis that the normal points along.
inline constexpr uint8_t kPlaneOblique = 3;

struct BspPlane : Plane {
    uint8_t type;
};

/// How far `point` lies in front of the plane.
constexpr float BspPlane_Distance(const BspPlane& plane, Vec3 point) {
    return plane.type < kPlaneOblique ? point[plane.type] - plane.distance : Plane_Distance(plane, point);
}

/// A child of 0 or more is a node; a negative one names a leaf.
constexpr bool Bsp_IsLeaf(int32_t child) { return child < 0; }
constexpr uint32_t Bsp_LeafOf(int32_t child) { return static_cast<uint32_t>(~child); }
constexpr int32_t Bsp_ChildFor(uint32_t leaf) { return ~static_cast<int32_t>(leaf); }

struct BspNode {
    uint32_t plane;
    int32_t children[2];
    Box bounds;
    int32_t parent;
    uint32_t pvs_mark;  ///< For the renderer.
};

struct BspLeaf {
    int32_t contents;
    int32_t pvs_offset;               ///< Of the compressed row; negative when everything is visible from here.
    uint32_t first_item, item_count;  ///< A range of the level's leaf items.
    Box bounds;
    int32_t parent;
    uint32_t pvs_mark;  ///< For the renderer.
};

/// A node of a collision hull: a child of 0 or more is another node, a negative one is a contents value.
struct ClipNode {
    uint32_t plane;
    int32_t children[2];
};

/// The bytes of one visibility row.
constexpr size_t Pvs_RowSize(uint32_t visible_leaves) { return (size_t{visible_leaves} + 7) / 8; }

/// Fills `row` from a compressed row, in which a zero byte is followed by the number of zero bytes it stands for.
/// False if `compressed` ends first.
bool Pvs_Expand(ByteSpan compressed, std::span<uint8_t> row);

/// Whether the nodes form a forest of bounded depth over that many planes and leaves. Sets the parent links.
bool Bsp_LinkTree(std::span<BspNode> nodes, std::span<BspLeaf> leaves, size_t plane_count);

/// Whether clip nodes, which may share subtrees, are free of cycles, of bounded depth and on known planes.
bool Bsp_CheckClipNodes(std::span<const ClipNode> nodes, size_t plane_count);

/// The hull for points: the tree itself, with contents values in place of leaves.
std::vector<ClipNode> Bsp_PointHull(std::span<const BspNode> nodes, std::span<const BspLeaf> leaves);

}  // namespace tesmar
