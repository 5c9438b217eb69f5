// The walk splits the way at every plane that it crosses and follows the near part first, so the first solid leaf
// that it reaches beyond a crossing is the nearest wall.
#include "collision/bsp/hull_trace.h"

#include <algorithm>

#include "formats/level/level_tree.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

constexpr float kClearance = 1.0f / 32;
constexpr float kBackStep = 0.1f;

int32_t ContentFrom(const LevelHull& hull, int32_t child, Vec3 point) {
    // The reader refuses cycles; the bound keeps a bad tree from holding the engine all the same.
    for (size_t steps = 0; !Bsp_IsLeaf(child); ++steps) {
        if (steps > hull.nodes.size() || static_cast<size_t>(child) >= hull.nodes.size()) return kContentsSolid;
        const ClipNode& node = hull.nodes[child];
        if (node.plane >= hull.planes.size()) return kContentsSolid;
        child = node.children[BspPlane_Distance(hull.planes[node.plane], point) >= 0 ? 0 : 1];
    }
    return child;
}

class HullWalk {
public:
    HullWalk(const LevelHull& hull, bool passable_is_open, HullTrace& trace)
        : hull_(hull), passable_is_open_(passable_is_open), trace_(trace) {}

    /// False once the trace has ended at a plane.
    bool Walk(int32_t child, float f0, float f1, Vec3 p0, Vec3 p1, int depth) {
        if (Bsp_IsLeaf(child)) {
            NoteLeaf(child);
            return true;
        }
        const BspPlane* plane = PlaneOf(child);
        if (!plane || depth > kMaxTreeDepth) {
            NoteLeaf(kContentsSolid);
            return true;
        }
        const ClipNode& node = hull_.nodes[child];
        const float t0 = BspPlane_Distance(*plane, p0), t1 = BspPlane_Distance(*plane, p1);
        if (t0 >= 0 && t1 >= 0) return Walk(node.children[0], f0, f1, p0, p1, depth + 1);
        if (t0 < 0 && t1 < 0) return Walk(node.children[1], f0, f1, p0, p1, depth + 1);

        const int near = t0 < 0 ? 1 : 0;
        float split = std::clamp(near ? (t0 + kClearance) / (t0 - t1) : (t0 - kClearance) / (t0 - t1), 0.0f, 1.0f);
        float middle = f0 + (f1 - f0) * split;
        Vec3 mid = p0 + (p1 - p0) * split;
        if (!Walk(node.children[near], f0, middle, p0, mid, depth + 1)) return false;

        // What lies beyond, judged in the far side's own subtree: from the root, a point that the clearance has
        // kept on the near side would look open. A plane between two leaves of the same water is no surface.
        const int32_t beyond = ContentFrom(node.children[near ^ 1], mid);
        const bool enters_passable =
            beyond == kContentsPassable && ContentFrom(node.children[near], mid) != kContentsPassable;
        if (beyond != kContentsSolid && (passable_is_open_ || !enters_passable)) {
            if (enters_passable) trace_.flags |= kTraceIntoPassable;
            return Walk(node.children[near ^ 1], middle, f1, mid, p1, depth + 1);
        }
        trace_.flags |= kTraceInSolid;
        if (trace_.flags & kTraceAllSolid) return false;

        // Back out of solid only: a way that began in water ends in it, short of the floor.
        trace_.plane = near ? Plane{-plane->normal, -plane->distance} : Plane{plane->normal, plane->distance};
        while (Hull_PointContent(hull_, mid) == kContentsSolid) {
            split -= kBackStep;
            if (split < 0) {
                middle = f0;
                mid = p0;
                break;
            }
            middle = f0 + (f1 - f0) * split;
            mid = p0 + (p1 - p0) * split;
        }
        trace_.fraction = middle;
        trace_.end = mid;
        return false;
    }

private:
    const BspPlane* PlaneOf(int32_t node) const {
        if (static_cast<size_t>(node) >= hull_.nodes.size()) return nullptr;
        const uint32_t plane = hull_.nodes[node].plane;
        return plane < hull_.planes.size() ? &hull_.planes[plane] : nullptr;
    }
    int32_t ContentFrom(int32_t child, Vec3 point) const { return tesmar::ContentFrom(hull_, child, point); }
    void NoteLeaf(int32_t contents) {
        uint32_t& flags = trace_.flags;
        if (contents == kContentsSolid) {
            flags |= kTraceSolidLeaf | kTraceInSolid;
            return;
        }
        flags &= ~(kTraceAllSolid | kTraceInSolid);
        if (contents == kContentsPassable) {
            if (!(flags & (kTraceSolidLeaf | kTraceOpenLeaf))) flags |= kTracePassableFirst;
            flags |= kTracePassableLeaf;
        } else {
            flags |= kTraceOpenLeaf;
        }
    }

    const LevelHull& hull_;
    const bool passable_is_open_;
    HullTrace& trace_;
};

}  // namespace

int32_t Hull_PointContent(const LevelHull& hull, Vec3 point) {
    if (hull.nodes.empty()) return kContentsOpen;
    return ContentFrom(hull, hull.first_node, point);
}

HullTrace Hull_Trace(const LevelHull& hull, Vec3 start, Vec3 end, bool passable_is_open) {
    HullTrace trace;
    trace.end = end;
    if (hull.nodes.empty()) {
        trace.flags = kTraceOpenLeaf;
        return trace;
    }
    HullWalk(hull, passable_is_open, trace).Walk(hull.first_node, 0, 1, start, end, 0);
    if (trace.fraction == 1) trace.end = end;
    return trace;
}

HullTrace Box_Trace(const Box& box, Vec3 start, Vec3 end) {
    HullTrace trace;
    trace.end = end;
    trace.flags = kTraceOpenLeaf;
    float enter = -1, leave = 1;
    bool starts_out = false, gets_out = false;
    Plane entered = {};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 normal = {};
            normal[axis] = side;
            const Plane plane = {normal, side < 0 ? -box.min[axis] : box.max[axis]};
            const float d0 = Plane_Distance(plane, start), d1 = Plane_Distance(plane, end);
            if (d1 > 0) gets_out = true;
            if (d0 > 0) starts_out = true;
            if (d0 > 0 && d1 >= d0) return trace;
            if (d0 <= 0 && d1 <= 0) continue;
            if (d0 > d1) {
                if (const float f = (d0 - kClearance) / (d0 - d1); f > enter) {
                    enter = f;
                    entered = plane;
                }
            } else {
                leave = std::min(leave, (d0 + kClearance) / (d0 - d1));
            }
        }
    }
    if (!starts_out) {
        trace.flags = kTraceSolidLeaf | kTraceInSolid | (gets_out ? 0u : uint32_t{kTraceAllSolid});
        trace.fraction = 0;
        trace.end = start;
        return trace;
    }
    if (enter < leave && enter > -1) {
        trace.fraction = std::max(enter, 0.0f);
        trace.end = start + (end - start) * trace.fraction;
        trace.plane = entered;
        trace.flags |= kTraceInSolid;
    }
    return trace;
}

}  // namespace tesmar
