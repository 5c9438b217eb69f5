#include "collision/geometry/oriented_box.h"

#include <array>
#include <limits>

#include "collision/geometry/polygon.h"

namespace tesmar {
namespace {

constexpr float kParallelCosine = 0.9999f;
constexpr float kParallelSine = 0.0142f;  // of the same angle
constexpr float kTolerance = 1e-4f;
constexpr float kFar = std::numeric_limits<float>::max();
constexpr int kNoEdge = -1;

float Float_Sign(float x) { return x < 0 ? -1.0f : 1.0f; }

/// Half the length of the box's shadow on an axis.
float RadiusAlong(const OrientedBox& box, Vec3 axis) {
    const Vec3 local = Mat_MulVec(axis, box.axes);
    return Vec_Dot({std::abs(local.x), std::abs(local.y), std::abs(local.z)}, box.half_extents);
}

/// A face axis of one box, or the cross product of an edge of each.
struct SeparatingAxis {
    Vec3 direction;
    int mover_axis;
    int target_axis;
};

/// Calls `test` for each axis until it returns false, and gives false if it did. With two parallel axes the cross
/// products repeat the face axes.
template <class Test>
bool ForEachAxis(const OrientedBox& mover, const OrientedBox& target, Test test) {
    bool parallel = false;
    for (int i = 0; i < 3; ++i) {
        if (!test(SeparatingAxis{mover.axes[i], i, kNoEdge})) return false;
    }
    for (int j = 0; j < 3; ++j) {
        if (!test(SeparatingAxis{target.axes[j], kNoEdge, j})) return false;
        for (int i = 0; i < 3; ++i) parallel |= std::abs(Vec_Dot(mover.axes[i], target.axes[j])) > kParallelCosine;
    }
    for (int i = 0; i < 3 && !parallel; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!test(SeparatingAxis{Vec_Cross(mover.axes[i], target.axes[j]), i, j})) return false;
        }
    }
    return true;
}

/// The stretch of the way over which the boxes overlap on all axes so far.
struct Overlap {
    float first = 0;
    float last = kFar;
    std::optional<SeparatingAxis> entry;  ///< points from the mover to the target; none if they overlap at the start
};

/// Narrows `overlap` by one axis, on which the target's centre lies at `offset` from the mover's, the two radii add up
/// to `reach` and the mover has `speed`. Gives false if the boxes stay apart on it.
bool Box_AxisInterval(Overlap& overlap, SeparatingAxis axis, float offset, float reach, float speed, float length) {
    if (speed == 0) return std::abs(offset) < reach;
    if (speed < 0) {
        axis.direction = -axis.direction;
        offset = -offset;
        speed = -speed;
    }
    const float enter = (offset - reach) / speed;
    const float leave = (offset + reach) / speed;
    if (leave <= 0 || enter > length) return false;

    if (enter >= 0 && (!overlap.entry || enter > overlap.first)) {
        overlap.first = enter;
        overlap.entry = axis;
    } else if (!overlap.entry && leave < overlap.last) {
        overlap.first = -leave;
    }
    overlap.last = std::min(overlap.last, leave);
    return true;
}

/// The point of `box` that reaches furthest along `direction`. Where a whole edge or face does, the middle of the part
/// of it that lies opposite `other`.
Vec3 FurthestPoint(const OrientedBox& box, Vec3 direction, const OrientedBox& other) {
    Vec3 local;
    for (int i = 0; i < 3; ++i) {
        const float extent = box.half_extents[i];
        const float cosine = Vec_Dot(direction, box.axes[i]);
        if (std::abs(cosine) > kParallelSine) {
            local[i] = Float_Sign(cosine) * extent;
        } else {
            const float middle = Vec_Dot(other.centre - box.centre, box.axes[i]);
            const float radius = RadiusAlong(other, box.axes[i]);
            const auto within = [&](float x) { return std::max(-extent, std::min(x, extent)); };
            local[i] = (within(middle - radius) + within(middle + radius)) / 2;
        }
    }
    return box.centre + Vec_MulMat(local, box.axes);
}

/// Where two boxes that touch across `axis` do so.
Vec3 Box_ContactFromAxis(const OrientedBox& mover, const OrientedBox& target, const SeparatingAxis& axis) {
    const Vec3 on_mover = FurthestPoint(mover, axis.direction, target);
    const Vec3 on_target = FurthestPoint(target, -axis.direction, mover);
    if (axis.target_axis == kNoEdge) return on_target;
    if (axis.mover_axis == kNoEdge) return on_mover;

    // The point of the mover's edge that is nearest to the target's.
    const Vec3 a = mover.axes[axis.mover_axis];
    const Vec3 b = target.axes[axis.target_axis];
    const Vec3 gap = on_target - on_mover;
    const float cosine = Vec_Dot(a, b);
    return on_mover + a * ((Vec_Dot(a, gap) - cosine * Vec_Dot(b, gap)) / (1 - cosine * cosine));
}

/// The planes of the six faces, looking outward: +x, +y, +z, -x, -y, -z.
std::array<Plane, 6> FacePlanes(const OrientedBox& box) {
    std::array<Plane, 6> planes;
    for (int face = 0; face < 6; ++face) {
        const Vec3 normal = face < 3 ? box.axes[face] : -box.axes[face - 3];
        planes[face] = {normal, Vec_Dot(normal, box.centre) + box.half_extents[face % 3]};
    }
    return planes;
}

ConvexPolygon FacePolygon(const OrientedBox& box, int face) {
    const auto half_side = [&](int axis) { return box.axes[axis % 3] * box.half_extents[axis % 3]; };
    const Vec3 middle = face < 3 ? box.centre + half_side(face) : box.centre - half_side(face);
    const Vec3 u = half_side(face + 1);
    const Vec3 v = half_side(face + 2);
    return {middle - u - v, middle + u - v, middle + u + v, middle - u + v};
}

struct FacesInside {
    int count = 0;
    Vec3 sum_of_centroids = {};
};

/// What is left of the faces of `box` inside `container`.
FacesInside ClipFaces(const OrientedBox& box, const OrientedBox& container) {
    FacesInside inside;
    for (int face = 0; face < 6; ++face) {
        ConvexPolygon polygon = FacePolygon(box, face);
        for (const Plane& plane : FacePlanes(container)) {
            polygon = Polygon_Clip(std::move(polygon), {-plane.normal, -plane.distance}, true, kTolerance);
        }
        inside.count += !polygon.empty();
        for (const Vec3& point : polygon) inside.sum_of_centroids += point / static_cast<float>(polygon.size());
    }
    return inside;
}

/// A point in the overlap of two boxes: amid the faces of the one that has fewer inside the other.
Vec3 Box_ContactFromFaces(const OrientedBox& mover, const OrientedBox& target) {
    const FacesInside of_mover = ClipFaces(mover, target);
    const FacesInside of_target = ClipFaces(target, mover);
    const bool use_target = of_target.count < of_mover.count;
    const FacesInside& faces = use_target ? of_target : of_mover;
    if (faces.count == 0) return use_target ? mover.centre : target.centre;
    return faces.sum_of_centroids / static_cast<float>(faces.count);
}

/// Gives a contact inside `target` the normal of the nearest face that `usable` accepts, and its depth below that face.
template <class Usable>
SurfaceHit Box_ContactNormal(SurfaceHit hit, const OrientedBox& target, Usable usable) {
    float nearest = kFar;
    for (const Plane& plane : FacePlanes(target)) {
        const float height = Plane_Distance(plane, hit.point);
        if (!(std::abs(height) < nearest && usable(plane.normal))) continue;
        nearest = std::abs(height);
        hit.normal = plane.normal;
        if (height <= 0) hit.distance = height;
    }
    return hit;
}

}  // namespace

std::optional<SurfaceHit> Box_SweepFind(const OrientedBox& mover, const OrientedBox& target, Vec3 direction,
                                        float length) {
    if (length == 0) return Box_OverlapFind(mover, target, direction);

    Overlap overlap;
    const bool meet = ForEachAxis(mover, target, [&](const SeparatingAxis& axis) {
        const Vec3 along = axis.direction;
        const float reach = RadiusAlong(mover, along) + RadiusAlong(target, along);
        return Box_AxisInterval(overlap, axis, Vec_Dot(target.centre - mover.centre, along), reach,
                                Vec_Dot(direction, along), length);
    });
    if (!meet || overlap.last < overlap.first) return std::nullopt;

    if (!overlap.entry) {
        return Box_ContactNormal({overlap.first, Box_ContactFromFaces(mover, target), {}}, target,
                                 [&](Vec3 normal) { return std::abs(Vec_Dot(normal, direction)) > kTolerance; });
    }
    SeparatingAxis axis = *overlap.entry;
    Vec_Normalize(axis.direction);
    const OrientedBox arrived = {mover.centre + direction * overlap.first, mover.axes, mover.half_extents};
    return SurfaceHit{overlap.first, Box_ContactFromAxis(arrived, target, axis), -axis.direction};
}

std::optional<SurfaceHit> Box_OverlapFind(const OrientedBox& mover, const OrientedBox& target, Vec3 direction) {
    const bool overlap = ForEachAxis(mover, target, [&](const SeparatingAxis& axis) {
        const Vec3 along = axis.direction;
        return std::abs(Vec_Dot(target.centre - mover.centre, along)) <=
               RadiusAlong(mover, along) + RadiusAlong(target, along);
    });
    if (!overlap) return std::nullopt;
    return Box_ContactNormal({0, Box_ContactFromFaces(mover, target), {}}, target,
                             [&](Vec3 normal) { return std::abs(Vec_Dot(normal, direction)) < kParallelCosine; });
}

std::optional<SurfaceHit> Box_SegmentHit(const OrientedBox& box, Vec3 origin, Vec3 direction, float length) {
    SurfaceHit enter = {-kFar, {}, {}};
    SurfaceHit leave = {kFar, {}, {}};
    for (int i = 0; i < 3; ++i) {
        const float offset = Vec_Dot(box.axes[i], box.centre - origin);
        const float speed = Vec_Dot(box.axes[i], direction);
        const float extent = box.half_extents[i];
        if (std::abs(speed) <= kTolerance) {
            if (std::abs(offset) > extent) return std::nullopt;
            continue;
        }
        const float forward = Float_Sign(speed);
        if (const float t = (offset - forward * extent) / speed; t > enter.distance)
            enter = {t, {}, box.axes[i] * -forward};
        if (const float t = (offset + forward * extent) / speed; t < leave.distance)
            leave = {t, {}, box.axes[i] * forward};
    }
    const bool has_direction = leave.distance != kFar;
    if (!has_direction || leave.distance < std::max(enter.distance, 0.0f) || enter.distance > length)
        return std::nullopt;

    SurfaceHit hit = enter.distance <= 0 ? leave : enter;
    hit.point = origin + direction * hit.distance;
    return hit;
}

}  // namespace tesmar
