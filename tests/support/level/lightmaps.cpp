// Bakes lightmaps: packs a rectangle for every lit polygon onto pages, row by row, and sums at each texel the lights
// that no polygon hides.
#include <algorithm>
#include <stdexcept>

#include "support/level/level_compiler.h"

namespace tesmar {
namespace {

// Each polygon without a flag in kUnlit gets a grid of texels in its plane, coarse enough to fit
// on one page. Baker first turns the polygons that stop light into occluders, so that a polygon
// can be shaded by those that come after it. Then it bakes them in turn: Measure finds the grid,
// Allocate reserves its rectangle, and LightAt gives each texel its light. The place for the next
// rectangle carries over from one Bake to the next. FindPolygons must have filled the level
// before.
constexpr int kPageSize = kSmallestLightmapPage;
constexpr size_t kPageBytes = kPageSize * kPageSize * kLightmapTexelSize;
constexpr uint32_t kUnlit = SurfaceFlag::kFlat | SurfaceFlag::kSky | SurfaceFlag::kTurbulent;
constexpr uint32_t kLetsLightThrough = SurfaceFlag::kSky | SurfaceFlag::kPassable;

/// Blue, green and red, as lightmaps store them.
Vec3 Channels(uint32_t color) {
    return {static_cast<float>(color & 0xFF), static_cast<float>(color >> 8 & 0xFF),
            static_cast<float>(color >> 16 & 0xFF)};
}

/// A polygon as rays meet it: its plane, and planes through its edges that face inward.
struct Occluder {
    Plane plane;
    std::vector<Plane> edges;

    explicit Occluder(const LevelPolygon& polygon)
        : plane{polygon.Normal(), Vec_Dot(polygon.Normal(), polygon.corners[0])} {
        for (size_t i = 0; i < polygon.corners.size(); ++i) {
            const Vec3 from = polygon.corners[i], to = polygon.corners[(i + 1) % polygon.corners.size()];
            // Corners run clockwise seen from the front, so this product points into the polygon:
            // with the normal up, the edge from (0, 0) to (0, 1) gets (1, 0).
            const Vec3 inward = Vec_NormalizeUnit(Vec_Cross(to - from, plane.normal));
            edges.push_back({inward, Vec_Dot(inward, from)});
        }
    }

    bool Blocks(Vec3 from, Vec3 to) const {
        const float before = Plane_Distance(plane, from), after = Plane_Distance(plane, to);
        // Both ends on one side, or one of them on the plane, is no crossing. The sign does not
        // matter, so a polygon blocks from behind as well.
        if (before * after >= 0) return false;
        // With 3 units before the plane and 1 behind it, the ray crosses at 3 / (3 + 1) = 0.75 of
        // its way.
        const Vec3 point = Vec_Lerp(from, to, before / (before - after));
        // A hit up to 0.01 beyond an edge still counts, so that no light leaks through the seam
        // between two neighbours.
        return std::all_of(edges.begin(), edges.end(),
                           [&](const Plane& edge) { return Plane_Distance(edge, point) > -0.01f; });
    }

    /// A texel's centre may lie beyond the polygon's edge, inside a wall. It takes the light of a place just within.
    Vec3 PullInside(Vec3 point) const {
        // A point 5 units beyond an edge has the distance -5 and moves by 6, to 1 unit inside; one
        // that is already that far in stays. Each edge measures the point as the edges before it
        // left it.
        for (const Plane& edge : edges) point += edge.normal * std::max(0.0f, 1 - Plane_Distance(edge, point));
        // Half a unit in front of the plane, the polygon does not block the light that falls on
        // its own face.
        return point + plane.normal * 0.5f;
    }
};

class Baker {
public:
    Baker(const LevelPlan& plan, CompiledLevel& level) : plan_(plan), pages_(level.lightmap_pages) {
        for (const CompiledPolygon& polygon : level.polygons) {
            if (!(polygon.surface.flags & kLetsLightThrough)) occluders_.emplace_back(polygon);
        }
    }

    void Bake(CompiledPolygon& polygon) {
        int size[2];
        CompiledPolygon::Lightmap map{.page = 0, .position = {}, .minimum = {}, .step = FinestStep(polygon)};
        // A mesh doubles its step until the grid fits: at scale 4 it tries 2, 4, 8 and so on,
        // which is 8, 16 and 32 units. A face has a fixed step, so it fails instead.
        while (!Measure(polygon, map, size)) {
            if (!plan_.meshes) throw std::length_error("a face is too large for its lightmap");
            map.step *= 2;
        }
        Allocate(map, size);
        polygon.lightmap = map;

        const Occluder face(polygon);
        for (int y = 0; y < size[1]; ++y) {
            for (int x = 0; x < size[0]; ++x) {
                const Vec3 point =
                    PointAt(polygon, face.plane, map.minimum[0] + x * map.step, map.minimum[1] + y * map.step);
                const Vec3 light = LightAt(face.PullInside(point), face.plane.normal);
                // The pages lie one after another like a single tall image, so page 1 begins
                // kPageSize rows down. It is an index, as Allocate may move the bytes when it adds
                // a page.
                const size_t texel =
                    (size_t(map.page) * kPageSize + map.position[1] + y) * kPageSize + map.position[0] + x;
                // The default base light gives 128; a white light at half its range, falling
                // squarely, adds 127.5, and 255.5 is cut to 255.
                for (int i = 0; i < 3; ++i)
                    pages_[texel * kLightmapTexelSize + i] = static_cast<uint8_t>(std::min(light[i], 255.0f));
            }
        }
    }

private:
    /// A face has one lightmap texel for 16 of its texture; a mesh can have one for every 8 units at any scale.
    float FinestStep(const CompiledPolygon& polygon) const { return plan_.meshes ? 8 / polygon.surface.scale : 16; }

    static bool Measure(const CompiledPolygon& polygon, CompiledPolygon::Lightmap& map, int (&size)[2]) {
        for (int axis = 0; axis < 2; ++axis) {
            float low = 1e30f, high = -1e30f;
            for (Vec3 corner : polygon.corners) {
                low = std::min(low, polygon.axes[axis].At(corner));
                high = std::max(high, polygon.axes[axis].At(corner));
            }
            // The grid starts on a multiple of the step and reaches past both ends: from 10 to 70
            // at step 16 it starts at 0 and has 5 - 0 + 1 = 6 texels, the last at 80.
            map.minimum[axis] = std::floor(low / map.step) * map.step;
            size[axis] = static_cast<int>(std::ceil(high / map.step) - std::floor(low / map.step)) + 1;
        }
        return size[0] < kPageSize && size[1] < kPageSize;
    }

    void Allocate(CompiledPolygon::Lightmap& map, const int (&size)[2]) {
        // A rectangle that does not fit the rest of the row starts a new one below the tallest of
        // this row. If that is too low on the page, a new page follows, where it must fit, since
        // Measure lets no side reach kPageSize.
        if (x_ + size[0] >= kPageSize) {
            y_ += std::exchange(row_height_, 0);
            x_ = 0;
        }
        if (pages_.empty() || y_ + size[1] >= kPageSize) {
            pages_.resize(pages_.size() + kPageBytes);
            x_ = y_ = row_height_ = 0;
        }
        map.page = static_cast<int>(pages_.size() / kPageBytes) - 1;
        map.position[0] = std::exchange(x_, x_ + size[0]);
        map.position[1] = y_;
        row_height_ = std::max(row_height_, size[1]);
    }

    static Vec3 PointAt(const CompiledPolygon& polygon, const Plane& plane, float s, float t) {
        const float scale = polygon.surface.scale;
        // The inverse of the texture axes, which are unit vectors divided by the scale and have no
        // offset. At scale 4, a place 100 units along an axis has the coordinate 25, and 25 * 1/4
        // * 16 is 100 again. The normal's part puts the point on the plane.
        return plane.normal * plane.distance +
               (polygon.axes[0].direction * s + polygon.axes[1].direction * t) * (scale * scale);
    }

    /// How squarely light from `source` falls on the point; 0 in shadow.
    float Incidence(Vec3 point, Vec3 normal, Vec3 source) const {
        const float cosine = Vec_Dot(Vec_NormalizeUnit(source - point), normal);
        const auto blocks = [&](const Occluder& occluder) { return occluder.Blocks(point, source); };
        // Light from behind the face is sorted out first, which saves the walk through all
        // occluders.
        return cosine <= 0 || std::any_of(occluders_.begin(), occluders_.end(), blocks) ? 0 : cosine;
    }

    Vec3 LightAt(Vec3 point, Vec3 normal) const {
        constexpr float kSunDistance = 20000;
        Vec3 sum = Channels(plan_.base_light);
        for (const LightPlan& light : plan_.lights) {
            // At 128 units from a light of range 512, this is 0.75. Lights out of range are
            // skipped before any ray is traced.
            const float strength = 1 - Vec_Distance(point, light.position) / light.range;
            if (strength > 0) sum += Channels(light.color) * strength * Incidence(point, normal, light.position);
        }
        if (const LevelPlan::Sun& sun = plan_.sun; sun.color != 0) {
            // The sun does not fade. Its source is set far off from each point anew, so its rays
            // are parallel.
            sum += Channels(sun.color) * Incidence(point, normal, point + Ang_ToVec(sun.pan, sun.tilt) * kSunDistance);
        }
        return sum;
    }

    const LevelPlan& plan_;
    Bytes& pages_;
    std::vector<Occluder> occluders_;
    int x_ = 0, y_ = 0, row_height_ = 0;
};

}  // namespace

void BakeLightmaps(const LevelPlan& plan, CompiledLevel& level) {
    Baker baker(plan, level);
    for (CompiledPolygon& polygon : level.polygons) {
        if (!(polygon.surface.flags & kUnlit)) baker.Bake(polygon);
    }
}

}  // namespace tesmar
