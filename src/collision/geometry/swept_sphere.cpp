/*
 * Solves the contact of a unit sphere at the origin with one triangle, moving or standing. Both
 * entry points first build a Triangle, whose unit normal and signed height decide cheaply whether
 * the plane is in reach. The moving test then tries the face and falls back on the corners and
 * edges, where each contact found lowers the time limit for the next. The standing test tries the
 * point of the plane nearest the centre and then the edges.
 */
#include "collision/geometry/swept_sphere.h"

namespace tesmar {
namespace {

/// A sphere that starts marginally inside a corner or an edge still meets it.
constexpr double kEarliestTime = -0.01;

/// A standing sphere ignores triangles whose normal is nearer to its direction than this cosine.
constexpr double kStandingCosine = 0.9;

struct Point {
    double x, y, z;

    Point operator+(Point b) const { return {x + b.x, y + b.y, z + b.z}; }
    Point operator-(Point b) const { return {x - b.x, y - b.y, z - b.z}; }
    Point operator*(double s) const { return {x * s, y * s, z * s}; }
};

Point Widen(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Narrow(Point p) { return {float(p.x), float(p.y), float(p.z)}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Triangle {
    std::array<Point, 3> corners;
    Point normal;
    double height;  ///< of the origin above its plane

    // Not normalised: the edge tests measure their place along it as a fraction from 0 to 1.
    Point Edge(int i) const { return corners[(i + 1) % 3] - corners[i]; }
};

/// Nothing for a triangle without area.
std::optional<Triangle> MakeTriangle(const std::array<Vec3, 3>& corners) {
    const Point a = Widen(corners[0]), b = Widen(corners[1]), c = Widen(corners[2]);
    const Point across = Cross(b - a, c - a);
    const double length = std::sqrt(Dot(across, across));
    // Written as a negation so that a NaN length is refused too. Past this point no edge has zero
    // length, which the divisions by an edge's squared length depend on.
    if (!(length > 0)) return std::nullopt;
    const Point normal = across * (1 / length);
    return Triangle{{a, b, c}, normal, -Dot(normal, a)};
}

/// Whether a point of the triangle's plane lies within its edges or on one.
bool Swept_PointInTriangle(Point point, const Triangle& triangle) {
    for (int i = 0; i < 3; ++i) {
        // For a point on the inner side of an edge this cross product looks along the normal. It
        // is zero on the edge itself, which counts as inside.
        if (Dot(Cross(triangle.Edge(i), point - triangle.corners[i]), triangle.normal) < 0) return false;
    }
    return true;
}

/// The earliest solution of a t^2 + b t + c = 0 before `limit`.
std::optional<double> Swept_LowestRoot(double a, double b, double c, double limit) {
    const double discriminant = b * b - 4 * a * c;
    // `a` is 0 when the movement is zero or runs parallel to the edge; there is then no single
    // moment of touching to solve for.
    if (discriminant < 0 || a == 0) return std::nullopt;
    const double middle = -b / (2 * a);
    // The edge sweep passes a negative `a`. Taking its absolute value keeps the spread positive,
    // so that the smaller root is still tried first.
    const double spread = std::sqrt(discriminant) / std::abs(2 * a);
    if (middle + spread <= 0) return std::nullopt;
    for (const double root : {middle - spread, middle + spread}) {
        if (root >= kEarliestTime && root < limit) return root;
    }
    return std::nullopt;
}

std::optional<SphereContact> Swept_VertexSweep(Point corner, Point v, double limit) {
    // Solves |corner - v t| = 1, the time at which the centre is one radius from the corner.
    const auto time = Swept_LowestRoot(Dot(v, v), -2 * Dot(v, corner), Dot(corner, corner) - 1, limit);
    if (!time) return std::nullopt;
    return SphereContact{*time, Narrow(corner)};
}

std::optional<SphereContact> Swept_EdgeSweep(Point start, Point edge, Point v, double limit) {
    const double ee = Dot(edge, edge), ev = Dot(edge, v), es = Dot(edge, start);
    // Sets the centre's distance from the edge's line to 1, multiplied by the squared edge length
    // to avoid a division. For start (-1, 0, -3), edge (2, 0, 0) and v (0, 0, -4) the terms are
    // -64, 96 and -32, whose lower root is 0.5.
    const auto time = Swept_LowestRoot(ev * ev - ee * Dot(v, v), 2 * (ee * Dot(v, start) - ev * es),
                                       ee * (1 - Dot(start, start)) + es * es, limit);
    if (!time) return std::nullopt;
    const double along = (ev * *time - es) / ee;
    // Beyond either end the nearest point is a corner, which the vertex sweep covers.
    if (along < 0 || along > 1) return std::nullopt;
    return SphereContact{*time, Narrow(start + edge * along)};
}

/// The contact of a sphere that cuts the triangle's plane at its start: with the face, or a corner that it moves
/// toward.
std::optional<SphereContact> StartsInside(const Triangle& triangle, Point v) {
    const Point foot = triangle.normal * -triangle.height;
    // The height is below 1 here, so the time is negative: at height 0.4 the sphere is 0.6 deep
    // and the result is -0.6.
    if (Swept_PointInTriangle(foot, triangle)) return SphereContact{triangle.height - 1, Narrow(foot)};
    for (const Point& corner : triangle.corners) {
        const double squared = Dot(corner, corner);
        // The corner must be inside the sphere and no farther from the centre after the movement
        // than before it.
        if (squared <= 1 && squared >= Dot(corner - v, corner - v))
            return SphereContact{std::sqrt(squared) - 1, Narrow(corner)};
    }
    return std::nullopt;
}

std::optional<SphereContact> SweepRim(const Triangle& triangle, Point v) {
    std::optional<SphereContact> first;
    const auto limit = [&] { return first ? first->time : 1.0; };
    for (const Point& corner : triangle.corners) {
        if (const auto contact = Swept_VertexSweep(corner, v, limit())) first = contact;
    }
    for (int i = 0; i < 3; ++i) {
        // The limit is exclusive, so when an edge and a corner give the same time the corner found
        // earlier stays.
        if (const auto contact = Swept_EdgeSweep(triangle.corners[i], triangle.Edge(i), v, limit())) first = contact;
    }
    return first;
}

/// Where the edge enters the standing sphere.
std::optional<Point> Swept_EdgeStanding(Point start, Point edge) {
    const double a = Dot(edge, edge), b = 2 * Dot(start, edge);
    const double discriminant = b * b - 4 * a * (Dot(start, start) - 1);
    if (discriminant < 0) return std::nullopt;
    // Only the entry is taken. A corner inside the sphere is found through the edge that leads
    // into it from outside.
    const double along = (-b - std::sqrt(discriminant)) / (2 * a);
    if (along < 0 || along > 1) return std::nullopt;
    return start + edge * along;
}

}  // namespace

std::optional<SphereContact> Swept_TestTriangle(const std::array<Vec3, 3>& corners, Vec3 movement) {
    const auto triangle = MakeTriangle(corners);
    if (!triangle) return std::nullopt;
    const Point v = Widen(movement);
    const double approach = -Dot(triangle->normal, v);
    // Drops triangles seen from behind or passed in parallel, and spheres that already lie wholly
    // behind the plane.
    if (!(approach > 0) || triangle->height < -1) return std::nullopt;

    // At height 3 with an approach of 4 the sphere touches the plane at (3 - 1) / 4 = 0.5. A
    // negative value means that it cuts the plane at the start.
    const double touch = (triangle->height - 1) / approach;
    if (touch > 1) return std::nullopt;
    if (touch < 0) {
        if (const auto contact = StartsInside(*triangle, v)) return contact;
    } else if (const Point point = v * touch - triangle->normal; Swept_PointInTriangle(point, *triangle)) {
        return SphereContact{touch, Narrow(point)};
    }
    return SweepRim(*triangle, v);
}

std::optional<Vec3> Swept_TestTriangleStanding(const std::array<Vec3, 3>& corners, Vec3 direction) {
    const auto triangle = MakeTriangle(corners);
    if (!triangle || std::abs(triangle->height) > 1) return std::nullopt;
    // The absolute value makes both facings count, and a zero direction gives 0, which excludes
    // nothing.
    if (std::abs(Dot(triangle->normal, Widen(direction))) > kStandingCosine) return std::nullopt;

    const Point foot = triangle->normal * -triangle->height;
    if (Swept_PointInTriangle(foot, *triangle)) return Narrow(foot);
    for (int i = 2; i >= 0; --i) {
        if (const auto point = Swept_EdgeStanding(triangle->corners[i], triangle->Edge(i))) return Narrow(*point);
    }
    return std::nullopt;
}

}  // namespace tesmar
