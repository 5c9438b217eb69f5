// Checks of the trees in a level file. None of them recurses: a forged file may be one long chain.
#include "formats/level/level_tree.h"

#include <algorithm>

namespace tesmar {
namespace {

/// Peels the graph from its roots downward, one level a round; what a cycle holds is never peeled.
template <class Node>
bool IsShallowAndAcyclic(std::span<const Node> nodes) {
    // Counts links rather than distinct parents: a node that is both children of one parent counts
    // 2, and the peeling below takes both off again.
    std::vector<uint32_t> parents_left(nodes.size());
    for (const Node& node : nodes) {
        for (int32_t child : node.children) {
            if (child < 0) continue;
            // Callers rely on this check: once it has passed, a child of 0 or more can be used as
            // an index.
            if (static_cast<size_t>(child) >= nodes.size()) return false;
            ++parents_left[child];
        }
    }
    std::vector<uint32_t> level, next_level;
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        if (parents_left[i] == 0) level.push_back(i);
    }
    size_t peeled = 0;
    // A node joins a level only when its last parent is peeled, so its level is that of its
    // longest path from a root. A chain of 1024 nodes passes; one of 1025 leaves its last node
    // unpeeled.
    for (int depth = 0; depth < kMaxTreeDepth && !level.empty(); ++depth) {
        peeled += level.size();
        next_level.clear();
        for (uint32_t i : level) {
            for (int32_t child : nodes[i].children) {
                if (child >= 0 && --parents_left[child] == 0) next_level.push_back(child);
            }
        }
        level.swap(next_level);
    }
    return peeled == nodes.size();
}

}  // namespace

bool Pvs_Expand(ByteSpan compressed, std::span<uint8_t> row) {
    ByteReader in(compressed);
    for (size_t filled = 0; filled < row.size() && in.Ok();) {
        const uint8_t byte = in.U8();
        // A run that would pass the end of the row is cut there. In a row of five bytes, 2 0 3 128
        // expands to 2 0 0 0 128. A run of length 0 adds nothing but still uses up input, so the
        // loop ends.
        const size_t count = std::min<size_t>(byte == 0 ? in.U8() : 1, row.size() - filled);
        std::fill_n(row.begin() + filled, count, byte);
        filled += count;
    }
    return in.Ok();
}

bool Bsp_LinkTree(std::span<BspNode> nodes, std::span<BspLeaf> leaves, size_t plane_count) {
    // Must come first, as it proves the node children in range for the indexing below.
    if (!IsShallowAndAcyclic<BspNode>(nodes)) return false;
    // Old links must be cleared, because a parent already set is what reveals a shared node.
    for (BspNode& node : nodes) node.parent = kNoParent;
    for (BspLeaf& leaf : leaves) leaf.parent = kNoParent;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].plane >= plane_count) return false;
        for (int32_t child : nodes[i].children) {
            if (Bsp_IsLeaf(child)) {
                if (Bsp_LeafOf(child) >= leaves.size()) return false;
                // Unlike nodes, leaves may be named more than once; the parent is then the last
                // node that names the leaf.
                leaves[Bsp_LeafOf(child)].parent = static_cast<int32_t>(i);
            } else {
                // A shared subtree would make a walk of the whole tree take exponential time.
                if (nodes[child].parent != kNoParent) return false;
                nodes[child].parent = static_cast<int32_t>(i);
            }
        }
    }
    return true;
}

bool Bsp_CheckClipNodes(std::span<const ClipNode> nodes, size_t plane_count) {
    const auto has_plane = [&](const ClipNode& node) { return node.plane < plane_count; };
    return std::all_of(nodes.begin(), nodes.end(), has_plane) && IsShallowAndAcyclic(nodes);
}

std::vector<ClipNode> Bsp_PointHull(std::span<const BspNode> nodes, std::span<const BspLeaf> leaves) {
    const auto resolve = [&](int32_t child) { return Bsp_IsLeaf(child) ? leaves[Bsp_LeafOf(child)].contents : child; };
    std::vector<ClipNode> hull;
    hull.reserve(nodes.size());
    // One clip node for each BSP node, in the same order, so node indices stay valid. A child of
    // -3 names leaf 2 and is replaced by that leaf's contents. Leaf numbers are not checked here,
    // so Bsp_LinkTree must have accepted the tree.
    for (const BspNode& node : nodes)
        hull.push_back({node.plane, {resolve(node.children[0]), resolve(node.children[1])}});
    return hull;
}

}  // namespace tesmar
