// For each face the axes are chosen so that its projection onto the A-B plane is largest; C is the axis along which the
// face is steepest. The projection integrals are sums over the three edges, the face integrals follow from them and
// the plane equation, and the volume integrals sum the face integrals weighted by the normal.
#include "physics/geometry/polyhedron.h"

#include <cmath>

namespace tesmar {
namespace {

// Turns a triangle mesh into volume integrals, and those into an inertia tensor. Poly_Integrate
// gives each usable triangle a plane through MakeFace, picks its three axes, and adds what
// Integrate returns to running totals; Integrate gets the flat part of its work from Project. The
// totals are scaled and brought to a positive volume after the last triangle, so a partial sum
// means nothing. Poly_Inertia needs just the finished totals and a mass, and no state is kept
// between calls.
constexpr double kNoArea = 1e-4;
// An absolute limit in the tensor's own units, not a share of its diagonal.
constexpr double kNegligibleProduct = 0.001;

// Indexed by axis number, because the axes a, b and c are chosen per face at run time.
struct Dvec {
    double c[3];
    double operator[](int i) const { return c[i]; }
};

struct Face {
    Dvec corner[3];
    Dvec normal;
    double w;  ///< normal · p + w = 0 on the face.
};

struct ProjectionIntegrals {
    // The letters after p are the factors: paab is the integral of a²b over the projected
    // triangle, and p1 is its signed area.
    double p1 = 0, pa = 0, pb = 0, paa = 0, pab = 0, pbb = 0, paaa = 0, paab = 0, pabb = 0, pbbb = 0;
};

struct FaceIntegrals {
    // Named likewise, but over the face itself: fcca is the integral of c²a. These twelve are what
    // the divergence theorem asks for.
    double fa, fb, fc, faa, fbb, fcc, faaa, fbbb, fccc, faab, fbbc, fcca;
};

// Green's theorem turns each area integral into a walk round the edges. For (0,0), (1,0), (0,1)
// the edge from (1,0) to (0,1) alone adds to p1, 1 · (0 + 1), and half of that is the area 0.5. A
// triangle that runs clockwise in the a-b plane gives the opposite signs.
ProjectionIntegrals Project(const Face& face, int a, int b) {
    ProjectionIntegrals p;
    for (int i = 0; i < 3; ++i) {
        const double a0 = face.corner[i][a], b0 = face.corner[i][b];
        const double a1 = face.corner[(i + 1) % 3][a], b1 = face.corner[(i + 1) % 3][b];
        const double da = a1 - a0, db = b1 - b0;
        const double a0_2 = a0 * a0, a0_3 = a0_2 * a0, a0_4 = a0_3 * a0;
        const double b0_2 = b0 * b0, b0_3 = b0_2 * b0, b0_4 = b0_3 * b0;
        const double a1_2 = a1 * a1, a1_3 = a1_2 * a1;
        const double b1_2 = b1 * b1, b1_3 = b1_2 * b1;

        const double c1 = a1 + a0;
        // Nested sums of powers: caa is a1³ + a1²a0 + a1a0² + a0³, four times the mean of a³ along
        // the edge. No division by da is needed, so edges parallel to an axis are no special case.
        const double ca = a1 * c1 + a0_2, caa = a1 * ca + a0_3, caaa = a1 * caa + a0_4;
        const double cb = b1 * (b1 + b0) + b0_2, cbb = b1 * cb + b0_3, cbbb = b1 * cbb + b0_4;
        const double cab = 3 * a1_2 + 2 * a1 * a0 + a0_2, kab = a1_2 + 2 * a1 * a0 + 3 * a0_2;
        const double caab = a0 * cab + 4 * a1_3, kaab = a1 * kab + 4 * a0_3;
        const double cabb = 4 * b1_3 + 3 * b1_2 * b0 + 2 * b1 * b0_2 + b0_3;
        const double kabb = b1_3 + 2 * b1_2 * b0 + 3 * b1 * b0_2 + 4 * b0_3;

        p.p1 += db * c1;
        p.pa += db * ca;
        p.paa += db * caa;
        p.paaa += db * caaa;
        p.pb += da * cb;
        p.pbb += da * cbb;
        p.pbbb += da * cbbb;
        p.pab += db * (b1 * cab + b0 * kab);
        p.paab += db * (b1 * caab + b0 * kaab);
        p.pabb += da * (a1 * cabb + a0 * kabb);
    }
    p.p1 /= 2;
    p.pa /= 6;
    // The sums taken along da get negative divisors, since going round the boundary with da
    // instead of db reverses the sign.
    p.pb /= -6;
    p.paa /= 12;
    p.pab /= 24;
    p.pbb /= -12;
    p.paaa /= 20;
    p.paab /= 60;
    p.pabb /= -60;
    p.pbbb /= -20;
    return p;
}

FaceIntegrals Integrate(const Face& face, int a, int b, int c) {
    const ProjectionIntegrals p = Project(face, a, b);
    const double na = face.normal[a], nb = face.normal[b], w = face.w;
    // The caller picks c as the axis of the largest normal component, at least 0.577 for a unit
    // normal, so these powers stay small and never divide by 0. A negative component also cancels
    // the negative sign of a clockwise projection.
    const double k1 = 1 / face.normal[c], k2 = k1 * k1, k3 = k2 * k1, k4 = k3 * k1;
    const double linear = na * p.pa + nb * p.pb;
    const double quadratic = na * na * p.paa + 2 * na * nb * p.pab + nb * nb * p.pbb;
    FaceIntegrals f;
    f.fa = k1 * p.pa;
    f.fb = k1 * p.pb;
    // On the face c = -(na·a + nb·b + w) / nc, and an area element grows by 1 / nc. The integrals
    // with c come from putting that in and multiplying out: one c gives k2, c² gives k3, c³ gives
    // k4.
    f.fc = -k2 * (linear + w * p.p1);
    f.faa = k1 * p.paa;
    f.fbb = k1 * p.pbb;
    f.fcc = k3 * (quadratic + w * (2 * linear + w * p.p1));
    f.faaa = k1 * p.paaa;
    f.fbbb = k1 * p.pbbb;
    f.fccc = -k4 * (na * na * na * p.paaa + 3 * na * na * nb * p.paab + 3 * na * nb * nb * p.pabb +
                    nb * nb * nb * p.pbbb + 3 * w * quadratic + w * w * (3 * linear + w * p.p1));
    f.faab = k1 * p.paab;
    f.fbbc = -k2 * (na * p.pabb + nb * p.pbbb + w * p.pbb);
    f.fcca = k3 * (na * na * p.paaa + 2 * na * nb * p.paab + nb * nb * p.pabb +
                   w * (2 * (na * p.paa + nb * p.pab) + w * p.pa));
    return f;
}

/// The face of a triangle, with its plane from its own corners; nothing for one without area.
std::optional<Face> MakeFace(const Vec3& v0, const Vec3& v1, const Vec3& v2) {
    Face face = {{{v0.x, v0.y, v0.z}, {v1.x, v1.y, v1.z}, {v2.x, v2.y, v2.z}}, {}, 0};
    const Dvec* v = face.corner;
    const double e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const double e2[3] = {v[2][0] - v[1][0], v[2][1] - v[1][1], v[2][2] - v[1][2]};
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written so that a length that is not a number is refused along with 0.
    if (!(length > 0)) return std::nullopt;
    for (double& component : n) component /= length;
    if (std::fabs(n[0]) <= kNoArea && std::fabs(n[1]) <= kNoArea && std::fabs(n[2]) <= kNoArea) return std::nullopt;
    face.normal = {{n[0], n[1], n[2]}};
    face.w = -(n[0] * v[0][0] + n[1] * v[0][1] + n[2] * v[0][2]);
    return face;
}

}  // namespace

VolumeIntegrals Poly_Integrate(std::span<const Vec3> vertices, std::span<const std::array<uint32_t, 3>> triangles) {
    VolumeIntegrals t;
    for (const auto& triangle : triangles) {
        // A triangle with an index past the vertices is skipped whole; the others still count.
        if (triangle[0] >= vertices.size() || triangle[1] >= vertices.size() || triangle[2] >= vertices.size())
            continue;
        const std::optional<Face> face = MakeFace(vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]);
        if (!face) continue;
        const Dvec& n = face->normal;
        // On a tie the later axis wins: a normal along (1, 1, 0) gives 1.
        const int c = std::fabs(n[0]) > std::fabs(n[1]) && std::fabs(n[0]) > std::fabs(n[2]) ? 0
                      : std::fabs(n[1]) > std::fabs(n[2])                                    ? 1
                                                                                             : 2;
        // Cyclic order keeps a, b, c right-handed, which the signs in Project rely on. It also
        // makes the slots below line up: products[0] is xy, products[1] yz and products[2] zx,
        // whichever axis is c.
        const int a = (c + 1) % 3, b = (a + 1) % 3;
        const FaceIntegrals f = Integrate(*face, a, b, c);

        // The volume is the sum of n.x times the integral of x, so the integral for axis 0 is
        // picked under whatever letter it has on this face.
        t.volume += n[0] * (a == 0 ? f.fa : b == 0 ? f.fb : f.fc);
        t.first[a] += n[a] * f.faa;
        t.first[b] += n[b] * f.fbb;
        t.first[c] += n[c] * f.fcc;
        t.second[a] += n[a] * f.faaa;
        t.second[b] += n[b] * f.fbbb;
        t.second[c] += n[c] * f.fccc;
        t.products[a] += n[a] * f.faab;
        t.products[b] += n[b] * f.fbbc;
        t.products[c] += n[c] * f.fcca;
    }
    for (int i = 0; i < 3; ++i) {
        // These come from raising the power by one: x is the divergence of x²/2, x² that of x³/3,
        // and xy that of x²y/2. For the unit cube, first is 0.5, second 1/3 and products 0.25.
        t.first[i] /= 2;
        t.second[i] /= 3;
        t.products[i] /= 2;
    }
    // Faces that wind the other way give every integral the opposite sign.
    if (t.volume < 0) {
        t.volume = -t.volume;
        for (int i = 0; i < 3; ++i) {
            t.first[i] = -t.first[i];
            t.second[i] = -t.second[i];
            t.products[i] = -t.products[i];
        }
    }
    return t;
}

std::optional<InertiaTensor> Poly_Inertia(const VolumeIntegrals& integrals, float mass) {
    if (!(integrals.volume > 0) || !(mass > 0)) return std::nullopt;
    const double m = mass, density = m / integrals.volume;
    const double r[3] = {integrals.first[0] / integrals.volume, integrals.first[1] / integrals.volume,
                         integrals.first[2] / integrals.volume};
    // The tensor about the origin less the share of the centroid. A unit cube of mass 6 with a
    // corner at the origin gives 6 · (1/3 + 1/3) - 6 · (0.25 + 0.25) = 1.
    const double xx = density * (integrals.second[1] + integrals.second[2]) - m * (r[1] * r[1] + r[2] * r[2]);
    const double yy = density * (integrals.second[2] + integrals.second[0]) - m * (r[2] * r[2] + r[0] * r[0]);
    const double zz = density * (integrals.second[0] + integrals.second[1]) - m * (r[0] * r[0] + r[1] * r[1]);
    // Already negated, as the products stand in the tensor off its diagonal.
    const double xy = m * r[0] * r[1] - density * integrals.products[0];
    const double yz = m * r[1] * r[2] - density * integrals.products[1];
    const double zx = m * r[2] * r[0] - density * integrals.products[2];

    // Sylvester's test: every leading minor is positive.
    const double minor2 = xx * yy - xy * xy;
    const double det = xx * (yy * zz - yz * yz) - xy * (xy * zz - yz * zx) + zx * (xy * yz - yy * zx);
    // The negated comparisons also refuse values that are not numbers, which a plain "<= 0" would
    // let through.
    if (!(xx > 0) || !(minor2 > 0) || !(det > 0) || !std::isfinite(det)) return std::nullopt;

    InertiaTensor tensor;
    tensor.diagonal =
        std::fabs(xy) < kNegligibleProduct && std::fabs(yz) < kNegligibleProduct && std::fabs(zx) < kNegligibleProduct;
    const auto f = [](double value) { return static_cast<float>(value); };
    if (tensor.diagonal) {
        // Negligible products are stored as exact zeros, so the rows agree with the flag.
        tensor.rows = {{{f(xx), 0, 0}, {0, f(yy), 0}, {0, 0, f(zz)}}};
    } else {
        tensor.rows = {{{f(xx), f(xy), f(zx)}, {f(xy), f(yy), f(yz)}, {f(zx), f(yz), f(zz)}}};
    }
    return tensor;
}

}  // namespace tesmar
