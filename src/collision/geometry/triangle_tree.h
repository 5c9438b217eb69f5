// A triangle mesh with a tree of bounding boxes over it. ODE keeps its own tree private, so the swept hull walks this
// one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/vec.h"

namespace tesmar {

/// Three vertex numbers, counter-clockwise seen from the front, as ODE takes them.
using TriangleIndices = std::array<uint32_t, 3>;

class TriangleTree {
public:
    TriangleTree() = default;

    /// Borrows both arrays, which must outlive the tree. A triangle with a bad index or corner is left out.
    TriangleTree(std::span<const Vec3> vertices, std::span<const TriangleIndices> triangles);

    std::array<Vec3, 3> Corners(uint32_t triangle) const {
        const TriangleIndices& indices = triangles_[triangle];
        return {vertices_[indices[0]], vertices_[indices[1]], vertices_[indices[2]]};
    }

    /// Calls `visit(triangle)` for every triangle in a leaf whose box, and all boxes above it, `touches(box)` accepts.
    template <class Touches, class Visit>
    void Walk(Touches&& touches, Visit&& visit) const {
        for (size_t i = 0; i < nodes_.size();) {
            const Node& node = nodes_[i];
            if (!touches(node.box)) {
                i = node.after;
                continue;
            }
            for (uint32_t k = 0; k < node.count; ++k) visit(order_[node.first + k]);
            ++i;
        }
    }

private:
    /// Nodes lie in depth-first order, so a walk needs no stack: it goes on to the next, or skips to `after`.
    struct Node {
        Box box;
        uint32_t after;
        uint32_t first;  ///< in order_
        uint32_t count;  ///< 0 for an inner node
    };
    struct Item;

    void Build(std::span<Item> items);

    std::span<const Vec3> vertices_;
    std::span<const TriangleIndices> triangles_;
    std::vector<Node> nodes_;
    std::vector<uint32_t> order_;
};

}  // namespace tesmar
