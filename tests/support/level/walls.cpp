// Finds the polygons of a level. Each side of a volume is cut into rectangles wherever another volume touches it, and a
// rectangle is kept if a point just before it and a point just behind it say that it can be seen.
#include <algorithm>

#include "support/level/level_compiler.h"

namespace tesmar {
namespace {

// FindPolygons takes the volumes in turn and passes each of their six sides to AddSide, which cuts
// it into pieces, asks ShowsSide about the middle of each and joins neighbours in a row. AddMesh
// then gives the polygons of one volume, or of one shape, their texture axes and a common mesh
// number. What fills a place is decided by VolumeAt and ContentsAt alone, which the trees use too,
// so walls and hulls agree. The points to be tested lie this far before and behind a side, so
// thinner volumes can be missed.
constexpr float kNudge = 0.25f;

Vec3 AxisVector(int axis, float length) {
    Vec3 vector{};
    vector[axis] = length;
    return vector;
}

/// Whether the volume shows its side at a point, from which `outward` leads out of it.
bool ShowsSide(const LevelPlan& plan, int index, Vec3 point, Vec3 outward) {
    const Vec3 inside = point - outward * kNudge, outside = point + outward * kNudge;
    const int32_t contents = plan.volumes[index].contents;
    // A later volume that replaces the block here hides its side. Water outside does not, and
    // between two blocks that touch nothing is drawn.
    if (contents == kContentsSolid)
        return VolumeAt(plan, inside) == index && ContentsAt(plan, outside) != kContentsSolid;
    if (contents == kContentsPassable) {
        // Water shows just its top, and only below open space, so not where it meets more water or
        // a block.
        return outward.z > 0 && VolumeAt(plan, inside) == index && ContentsAt(plan, outside) == kContentsOpen;
    }
    // A room's walls go on under water, and also face the blocks that it was carved from.
    const auto before = VolumeAt(plan, inside), behind = VolumeAt(plan, outside);
    // The point inside lies in this room's box, so `before` is at least `index`. `behind` is -1
    // outside all volumes, which is solid since there is a room. A later block behind the wall is
    // left out, because it shows its own side there.
    return (before == index || plan.volumes[before].contents == kContentsPassable) && behind < index &&
           ContentsAt(plan, outside) == kContentsSolid;
}

LevelPolygon Rectangle(const Box& flat, int axis, Vec3 normal, const Surface& surface) {
    const int first = (axis + 1) % 3, second = (axis + 2) % 3;
    Vec3 b = flat.min, d = flat.min;
    b[second] = flat.max[second];
    d[first] = flat.max[first];
    // For a normal up, the corners (0, 0), (0, 1), (1, 1), (1, 0) are clockwise from above. Seen
    // from below they would run the other way, so the second and fourth change places.
    if (normal[axis] < 0) std::swap(b, d);
    return {{flat.min, b, flat.max, d}, surface};
}

void AddSide(const LevelPlan& plan, int index, int axis, float direction, std::vector<LevelPolygon>& polygons) {
    const LevelVolume& volume = plan.volumes[index];
    const Vec3 outward = AxisVector(axis, direction);
    // A room is seen from within. Its lower side thus faces up and takes the `floor`, like the top
    // of a block.
    const Vec3 normal = volume.contents == kContentsOpen ? -outward : outward;
    const Surface& surface = normal.z > 0 ? volume.floor : normal.z < 0 ? volume.ceiling : volume.walls;

    Box side = volume.box;
    side.min[axis] = side.max[axis] = direction > 0 ? side.max[axis] : side.min[axis];
    // The side itself has no thickness, and Intersect does not count boxes that merely touch, so a
    // volume that ends at this side would be missed without the slab.
    const Box slab = {side.min - AxisVector(axis, kNudge), side.max + AxisVector(axis, kNudge)};
    std::vector<Box> neighbours;
    for (const LevelVolume& other : plan.volumes) {
        if (Intersect(other.box, slab)) neighbours.push_back(other.box);
    }

    const int first = (axis + 1) % 3, second = (axis + 2) % 3;
    const std::vector<float> columns = CutsOf(side, first, neighbours), rows = CutsOf(side, second, neighbours);
    for (size_t row = 1; row < rows.size(); ++row) {
        std::optional<Box> run;
        // One step more than there are pieces, to close a run that reaches the end. With cuts at
        // 0, 64, 128 and 256, steps 1 to 3 test pieces and step 4 tests nothing; if only the
        // middle piece is hidden, two rectangles result, and if none is, a single one.
        for (size_t column = 1; column <= columns.size(); ++column) {
            Box piece = side;
            piece.min[second] = rows[row - 1];
            piece.max[second] = rows[row];
            piece.min[first] = columns[column - 1];
            piece.max[first] = columns[std::min(column, columns.size() - 1)];
            if (column < columns.size() && ShowsSide(plan, index, (piece.min + piece.max) / 2, outward)) {
                run = Box{run ? run->min : piece.min, piece.max};
            } else if (run) {
                polygons.push_back(Rectangle(*std::exchange(run, std::nullopt), axis, normal, surface));
            }
        }
    }
}

/// The first axis runs to the right as seen from the front, the second one down.
void AddMesh(const std::vector<LevelPolygon>& polygons, CompiledLevel& level) {
    for (const LevelPolygon& polygon : polygons) {
        const Vec3 normal = polygon.Normal();
        // The cross product with the vertical vanishes for floors and ceilings, so these take the
        // x axis.
        const Vec3 right =
            std::abs(normal.z) > 0.999f ? Vec3{1, 0, 0} : Vec_NormalizeUnit(Vec_Cross({0, 0, 1}, normal));
        const Vec3 down = Vec_Cross(right, normal);
        const float scale = polygon.surface.scale;
        // Divided by the scale, the axes count texels: 64 units at scale 4 are 16. An offset of 0
        // ties the texture to the world's origin and not to the polygon, so that it does not start
        // anew at each piece. PointAt in the lightmaps relies on both.
        level.polygons.push_back({polygon, level.mesh_count, {{right / scale, 0}, {down / scale, 0}}, std::nullopt});
    }
    // A volume with no visible side takes no number, so mesh numbers can differ from those of the
    // volumes.
    if (!polygons.empty()) ++level.mesh_count;
}

}  // namespace

int VolumeAt(const LevelPlan& plan, Vec3 point) {
    // Searches from the end, as later volumes replace earlier ones; -1 means that no volume holds
    // the point.
    int index = static_cast<int>(plan.volumes.size()) - 1;
    while (index >= 0 && !Box_Overlaps(plan.volumes[index].box, {point, point})) --index;
    return index;
}

int32_t ContentsAt(const LevelPlan& plan, Vec3 point) {
    if (const int index = VolumeAt(plan, point); index >= 0) return plan.volumes[index].contents;
    const auto is_room = [](const LevelVolume& volume) { return volume.contents == kContentsOpen; };
    return std::any_of(plan.volumes.begin(), plan.volumes.end(), is_room) ? kContentsSolid : kContentsOpen;
}

bool Intersect(const Box& a, const Box& b) {
    for (int axis = 0; axis < 3; ++axis) {
        // Boxes that only share a side do not intersect.
        if (a.min[axis] >= b.max[axis] || a.max[axis] <= b.min[axis]) return false;
    }
    return true;
}

std::vector<float> CutsOf(const Box& region, int axis, const std::vector<Box>& boxes) {
    // The bounds stay in the first two places until the sort, so each side is clamped to them. A
    // region from 0 to 100 with boxes from 20 to 40 and from 90 to 150 gives 0, 20, 40, 90 and
    // 100; a box beyond it adds nothing. A flat region gives a single cut, and so no cells.
    std::vector<float> cuts = {region.min[axis], region.max[axis]};
    for (const Box& box : boxes) {
        for (float side : {box.min[axis], box.max[axis]}) cuts.push_back(std::clamp(side, cuts[0], cuts[1]));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

Box FrontBox(const LevelPolygon& polygon) {
    Box box = kEmptyBox;
    // Moved off the plane, the box lies in the space that the polygon faces and not on the border
    // of what is behind it.
    for (Vec3 corner : polygon.corners) Box_AddPoint(box, corner + polygon.Normal() * kNudge);
    return box;
}

void FindPolygons(const LevelPlan& plan, CompiledLevel& level) {
    for (size_t i = 0; i < plan.volumes.size(); ++i) {
        std::vector<LevelPolygon> polygons;
        for (int axis = 0; axis < 3; ++axis) {
            for (float direction : {-1.0f, 1.0f}) AddSide(plan, static_cast<int>(i), axis, direction, polygons);
        }
        AddMesh(polygons, level);
    }
    for (const std::vector<LevelPolygon>& shape : plan.shapes) AddMesh(shape, level);
}

}  // namespace tesmar
