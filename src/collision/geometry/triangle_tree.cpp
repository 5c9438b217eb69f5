/*
 * Builds the bounding box tree that Walk reads. The constructor gathers the usable triangles with
 * their boxes and middles, and Build splits them recursively, appending nodes in depth-first order
 * and leaf triangles to order_. The temporary items are reordered in place and dropped afterwards;
 * only triangle numbers are kept.
 */
#include "collision/geometry/triangle_tree.h"

namespace tesmar {
namespace {

constexpr size_t kLeafSize = 4;

int LongestAxis(const Box& box) {
    const Vec3 size = box.max - box.min;
    return size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
}

}  // namespace

struct TriangleTree::Item {
    Box box;
    Vec3 middle;
    uint32_t triangle;
};

TriangleTree::TriangleTree(std::span<const Vec3> vertices, std::span<const TriangleIndices> triangles)
    : vertices_(vertices), triangles_(triangles) {
    const auto usable = [&](uint32_t index) {
        // One sum tests all three components, and it also refuses coordinates whose squares
        // overflow.
        return index < vertices.size() && std::isfinite(Vec_Dot(vertices[index], vertices[index]));
    };
    std::vector<Item> items;
    items.reserve(triangles.size());
    for (uint32_t triangle = 0; triangle < triangles.size(); ++triangle) {
        if (!std::all_of(triangles[triangle].begin(), triangles[triangle].end(), usable)) continue;
        Box box = kEmptyBox;
        for (const Vec3& corner : Corners(triangle)) Box_AddPoint(box, corner);
        items.push_back({box, (box.min + box.max) / 2, triangle});
    }
    order_.reserve(items.size());
    if (!items.empty()) Build(items);
}

/// Halves the items by count, so that the depth is logarithmic whatever the mesh.
void TriangleTree::Build(std::span<Item> items) {
    Box box = kEmptyBox;
    Box middles = kEmptyBox;
    for (const Item& item : items) {
        box = {Vec_Min(box.min, item.box.min), Vec_Max(box.max, item.box.max)};
        Box_AddPoint(middles, item.middle);
    }
    // Kept as an index, because the recursive calls append to nodes_ and may move its storage.
    const size_t index = nodes_.size();
    nodes_.push_back({box, 0, static_cast<uint32_t>(order_.size()), 0});

    if (items.size() <= kLeafSize) {
        nodes_[index].count = static_cast<uint32_t>(items.size());
        for (const Item& item : items) order_.push_back(item.triangle);
    } else {
        const int axis = LongestAxis(middles);
        const size_t half = items.size() / 2;
        // The split goes by count, so both halves have members even if all middles coincide, and
        // the recursion ends.
        std::nth_element(items.begin(), items.begin() + half, items.end(),
                         [axis](const Item& a, const Item& b) { return a.middle[axis] < b.middle[axis]; });
        Build(items.first(half));
        Build(items.subspan(half));
    }
    // Known only once the whole subtree is appended. With 10 items the root has children at nodes
    // 1 and 4, and node 1 gets `after` 4.
    nodes_[index].after = static_cast<uint32_t>(nodes_.size());
}

}  // namespace tesmar
