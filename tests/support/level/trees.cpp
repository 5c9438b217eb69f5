// Builds the BSP tree and the clip hulls. All volumes are boxes, so their sides cut space into a grid in whose cells
// nothing changes; a region is halved at a line of that grid until all its cells are alike.
#include <algorithm>
#include <functional>

#include "support/level/level_compiler.h"

namespace tesmar {
namespace {

/// What makes two places the same leaf.
struct Filling {
    int32_t contents;
    int zone;
    bool operator==(const Filling&) const = default;
};

/// Calls `visit` with the centre of every cell into which the boxes cut the region, until it returns false.
bool AllCells(const Box& region, const std::vector<Box>& boxes, const std::function<bool(Vec3)>& visit) {
    const std::vector<float> xs = CutsOf(region, 0, boxes), ys = CutsOf(region, 1, boxes),
                             zs = CutsOf(region, 2, boxes);
    for (size_t x = 1; x < xs.size(); ++x) {
        for (size_t y = 1; y < ys.size(); ++y) {
            for (size_t z = 1; z < zs.size(); ++z) {
                if (!visit(Vec3{xs[x - 1] + xs[x], ys[y - 1] + ys[y], zs[z - 1] + zs[z]} / 2)) return false;
            }
        }
    }
    return true;
}

struct Splitter {
    std::function<Filling(Vec3)> filling_at;
    std::function<int32_t(Filling, const Box&)> make_leaf;
    std::vector<CompiledNode>& nodes;

    int32_t Split(const Box& region, std::vector<Box> boxes) const {
        std::erase_if(boxes, [&](const Box& box) { return !Intersect(box, region); });
        std::optional<Filling> first;
        const auto is_like_first = [&](Vec3 point) {
            const Filling filling = filling_at(point);
            return filling == (first = first.value_or(filling));
        };
        if (AllCells(region, boxes, is_like_first)) return make_leaf(*first, region);

        int axis = 0;
        for (int other : {1, 2}) {
            if (CutsOf(region, other, boxes).size() > CutsOf(region, axis, boxes).size()) axis = other;
        }
        const std::vector<float> cuts = CutsOf(region, axis, boxes);
        Box front = region, back = region;
        front.min[axis] = back.max[axis] = cuts[cuts.size() / 2];

        const size_t index = nodes.size();
        nodes.emplace_back();
        const CompiledNode node{axis, front.min[axis], {Split(front, boxes), Split(back, boxes)}, region};
        nodes[index] = node;
        return static_cast<int32_t>(index);
    }
};

/// Water lies in the zone of the room that it fills.
int ZoneAt(const LevelPlan& plan, Vec3 point) {
    int zone = 0;
    for (const LevelVolume& volume : plan.volumes) {
        if (volume.contents == kContentsOpen && Box_Overlaps(volume.box, {point, point})) zone = volume.zone;
    }
    return zone;
}

/// The root of the hull for one size of box: solid wherever that box would reach into something solid.
int32_t BuildHull(const LevelPlan& plan, const Box& body, const Box& world, const std::vector<Box>& boxes,
                  CompiledLevel& level) {
    std::vector<Box> moved;
    // The filling changes where a corner of the body crosses a side of a volume.
    for (const Box& box : boxes) {
        const Box outer = {box.min - body.max, box.max - body.min};
        moved.push_back(outer);
        for (int axis = 0; axis < 3; ++axis) {
            Box low = outer, high = outer;
            low.max[axis] = box.min[axis] - body.min[axis];
            high.min[axis] = box.max[axis] - body.max[axis];
            moved.insert(moved.end(), {low, high});
        }
    }
    const auto filling_at = [&](Vec3 point) {
        const Box reach = {point + body.min, point + body.max};
        const bool free = AllCells(reach, boxes, [&](Vec3 cell) { return ContentsAt(plan, cell) != kContentsSolid; });
        return Filling{free ? ContentsAt(plan, point) : kContentsSolid, 0};
    };
    for (const LevelVolume& volume : plan.volumes) {
        if (volume.contents == kContentsPassable) moved.push_back(volume.box);
    }
    const Splitter splitter{filling_at, [](Filling filling, const Box&) { return filling.contents; }, level.clip_nodes};
    return splitter.Split(world, moved);
}

}  // namespace

void BuildTrees(const LevelPlan& plan, CompiledLevel& level) {
    constexpr Vec3 kMargin = {128, 128, 128};
    std::vector<Box> boxes;
    Box world = kEmptyBox;
    for (const LevelVolume& volume : plan.volumes) {
        boxes.push_back(volume.box);
        Box_AddPoint(world, volume.box.min - kMargin);
        Box_AddPoint(world, volume.box.max + kMargin);
    }
    if (boxes.empty()) return;

    level.leaves.push_back({kContentsSolid, 0, {}});
    const auto filling_at = [&](Vec3 point) {
        const int32_t contents = ContentsAt(plan, point);
        return Filling{contents, contents == kContentsSolid ? 0 : ZoneAt(plan, point)};
    };
    const auto make_leaf = [&](Filling filling, const Box& region) {
        if (filling.contents == kContentsSolid) return Bsp_ChildFor(0);
        level.leaves.push_back({filling.contents, filling.zone, region});
        return Bsp_ChildFor(static_cast<uint32_t>(level.leaves.size()) - 1);
    };
    Splitter{filling_at, make_leaf, level.nodes}.Split(world, boxes);
    for (size_t i = 0; i < plan.hull_boxes.size(); ++i) {
        level.hull_roots[i] = BuildHull(plan, plan.hull_boxes[i], world, boxes, level);
    }
}

}  // namespace tesmar
