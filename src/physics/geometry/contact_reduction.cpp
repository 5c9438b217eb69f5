// The reduction works in plane coordinates: x and y along two axes in the plane, z along the normal. The lowest point
// is moved to the front, the others are sorted by their angle around it, and a scan in the manner of Graham's keeps
// the points at which the boundary turns left.
#include "physics/geometry/contact_reduction.h"

#include <cmath>
#include <utility>

namespace tesmar {
namespace {

constexpr float kPlaneDistance = 1.5f;
constexpr float kPlaneCosine = 0.9f;

bool IsSmall(float value) { return std::fabs(value) <= kContactEpsilon; }

/// Replaces the positions by plane coordinates. False for a group without a normal.
bool Project(ContactGroup& group) {
    if (Vec3_IsZero(group.normal)) return false;
    std::vector<ContactPoint>& points = group.points;
    Vec3 u = points.back().position - points[0].position;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 d = points[i].position - points[0].position;
        if (!IsSmall(d.x) || !IsSmall(d.y) || !IsSmall(d.z)) {
            u = d;
            break;
        }
    }
    Vec3_Normalize(u);
    const Vec3 v = Vec_Cross(group.normal, u);
    for (ContactPoint& point : points) {
        const Vec3 p = point.position;
        point.position = {Vec_Dot(u, p), Vec_Dot(v, p), Vec_Dot(group.normal, p)};
    }
    return true;
}

/// The point with the smallest y, and of those the smallest x; the earliest of equals.
size_t Lowest(const std::vector<ContactPoint>& points) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 p = points[i].position, b = points[best].position;
        if (p.y < b.y || (p.y == b.y && p.x < b.x)) best = i;
    }
    return best;
}

bool Near(const ContactPoint& a, const ContactPoint& b) {
    const Vec3 d = a.position - b.position;
    return std::fabs(d.x) <= kContactMergeDistance && std::fabs(d.y) <= kContactMergeDistance &&
           std::fabs(d.z) <= kContactMergeDistance;
}

/// Moves point j to the end and drops it; the caller looks at index j again.
void DropAt(std::vector<ContactPoint>& points, size_t j) {
    std::swap(points[j], points.back());
    points.pop_back();
}

/// Whether b lies counter-clockwise of a, seen from p0. On one ray from p0, whether a is the farther.
bool Orient(Vec3 p0, Vec3 a, Vec3 b, bool& collinear) {
    const Vec3 da = a - p0, db = b - p0;
    float c = da.x * db.y - da.y * db.x;
    if (IsSmall(c)) c = 0;
    collinear = c == 0;
    if (!collinear) return c > 0;
    return Vec_Dot(da, da) > Vec_Dot(db, db) - kContactEpsilon;
}

/// Merges near points, then sorts the rest by angle around point 0, keeping only the farthest of each ray.
void Prune(std::vector<ContactPoint>& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size();) {
            Near(points[i], points[j]) ? DropAt(points, j) : void(++j);
        }
    }
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size();) {
            bool collinear = false;
            if (!Orient(points[0].position, points[i].position, points[j].position, collinear)) {
                std::swap(points[i], points[j]);
            }
            collinear ? DropAt(points, j) : void(++j);
        }
    }
}

/// Keeps the points where the boundary turns left; those on an edge go too.
void Scan(std::vector<ContactPoint>& points) {
    // The hull grows over the front of the list, as it never holds more points than have been read.
    size_t kept = 2;
    for (size_t k = 2; k < points.size(); ++k) {
        const Vec3 p = points[k].position;
        while (kept >= 2) {
            const Vec3 s = points[kept - 2].position, t = points[kept - 1].position;
            const float c = (t.x - s.x) * (p.y - s.y) - (p.x - s.x) * (t.y - s.y);
            if (!IsSmall(c) && c > 0) break;
            --kept;
        }
        points[kept++] = points[k];
    }
    points.resize(kept);
}

}  // namespace

bool Vec3_IsZero(Vec3 v) {
    return double{std::fabs(v.x)} <= double{kContactEpsilon} && double{std::fabs(v.y)} <= double{kContactEpsilon} &&
           double{std::fabs(v.z)} <= double{kContactEpsilon};
}

float Vec3_Normalize(Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= kContactEpsilon) {
        v = {};
        return 0;
    }
    v /= length;
    for (float* c : {&v.x, &v.y, &v.z}) {
        if (std::fabs(*c) < kContactEpsilon) *c = 0;
    }
    return length;
}

bool ContactGroup::PlaneMatches(Vec3 other_normal, float other_offset) const {
    return std::fabs(other_offset - offset) <= kPlaneDistance && Vec_Dot(other_normal, normal) >= kPlaneCosine;
}

void ContactGroup_Reduce(ContactGroup& group) {
    if (group.points.size() < 4 || !Project(group)) return;
    std::swap(group.points[0], group.points[Lowest(group.points)]);
    Prune(group.points);
    if (group.points.size() >= 4) Scan(group.points);
}

}  // namespace tesmar
