/*
 * Integrates triangle meshes and turns the integrals into inertia tensors, which are compared with
 * closed forms or with each other. Box makes the meshes, Poly_Integrate sums over their triangles,
 * and Poly_Inertia applies a mass to the result or gives nothing. The tests move, rewind, turn,
 * pad or open a box to show what may change the tensor and what may not.
 */
#include "physics/geometry/polyhedron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tesmar {
namespace {

using Triangles = std::vector<std::array<uint32_t, 3>>;

struct Mesh {
    std::vector<Vec3> vertices;
    Triangles triangles;
};

/// A box of the given sides about `centre`, its faces wound outward.
Mesh Box(Vec3 sides, Vec3 centre = {}) {
    Mesh mesh;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side in x, y and z: corner 5 is +x, -y, +z. The
        // triangles below rely on this numbering.
        mesh.vertices.push_back(centre + Vec3{(i & 1 ? 0.5f : -0.5f) * sides.x, (i & 2 ? 0.5f : -0.5f) * sides.y,
                                              (i & 4 ? 0.5f : -0.5f) * sides.z});
    }
    mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                      {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return mesh;
}

InertiaTensor InertiaOf(const Mesh& mesh, float mass) {
    const std::optional<InertiaTensor> tensor = Poly_Inertia(Poly_Integrate(mesh.vertices, mesh.triangles), mass);
    // A failed expectation does not end the test, so the next line falls back to a default tensor
    // instead of reading an empty optional.
    EXPECT_TRUE(tensor);
    return tensor.value_or(InertiaTensor{});
}

TEST(Polyhedron, ABoxHasTheInertiaOfItsClosedForm) {
    const float a = 2, b = 4, c = 6, m = 3;
    const Mesh box = Box({a, b, c});
    const VolumeIntegrals integrals = Poly_Integrate(box.vertices, box.triangles);
    EXPECT_NEAR(integrals.volume, a * b * c, 1e-9);
    const InertiaTensor tensor = InertiaOf(box, m);
    EXPECT_TRUE(tensor.diagonal);
    // With these sides the diagonal is 3 * (16 + 36) / 12 = 13, then 10 and 5.
    EXPECT_NEAR(tensor.rows[0][0], m * (b * b + c * c) / 12, 1e-4);
    EXPECT_NEAR(tensor.rows[1][1], m * (a * a + c * c) / 12, 1e-4);
    EXPECT_NEAR(tensor.rows[2][2], m * (a * a + b * b) / 12, 1e-4);
}

TEST(Polyhedron, TheTensorIsAboutTheCentroidWhereverTheMeshLiesAndHoweverItWinds) {
    const InertiaTensor centred = InertiaOf(Box({2, 4, 6}), 3);
    Mesh off = Box({2, 4, 6}, {10, -20, 5});
    // Swapping two corners turns the faces inward. About the origin instead of the centroid, the
    // first element would also grow by 3 * (400 + 25) = 1275.
    for (auto& triangle : off.triangles) std::swap(triangle[1], triangle[2]);
    const InertiaTensor moved = InertiaOf(off, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(moved.rows[i][j], centred.rows[i][j], 1e-3) << i << j;
    }
}

TEST(Polyhedron, ATurnedBoxHasProductsOfInertia) {
    // Sides a = 2 along x and b = 10 along y, turned 45° about z: the mass lies where x and y have opposite signs, so
    // the tensor's element, the negated product of inertia, is m (b² - a²) / 24 and positive. ODE takes that sign.
    Mesh box = Box({2, 10, 1});
    for (Vec3& v : box.vertices) v = {(v.x - v.y) * std::sqrt(0.5f), (v.x + v.y) * std::sqrt(0.5f), v.z};
    const InertiaTensor tensor = InertiaOf(box, 12);
    EXPECT_FALSE(tensor.diagonal);
    EXPECT_NEAR(tensor.rows[0][1], 12 * (100 - 4) / 24.0, 1e-3);
    EXPECT_EQ(tensor.rows[0][1], tensor.rows[1][0]);
}

TEST(Polyhedron, TrianglesWithoutAreaAreLeftOut) {
    Mesh box = Box({2, 4, 6});
    const InertiaTensor plain = InertiaOf(box, 1);
    box.triangles.push_back({0, 0, 1});
    box.triangles.push_back({0, 1, 1});
    // The box has eight vertices, so this triangle has to be dropped before its corners are read.
    box.triangles.push_back({0, 1, 99});
    const InertiaTensor padded = InertiaOf(box, 1);
    EXPECT_EQ(plain.rows, padded.rows);
}

TEST(Polyhedron, AShapeWithoutVolumeOrMassHasNoTensor) {
    const Mesh box = Box({2, 4, 6});
    // Two triangles of the bottom face, an open sheet that encloses nothing.
    Mesh flat = {box.vertices, {{0, 2, 1}, {1, 2, 3}}};
    EXPECT_FALSE(Poly_Inertia(Poly_Integrate(flat.vertices, flat.triangles), 1));
    EXPECT_FALSE(Poly_Inertia(Poly_Integrate(box.vertices, {}), 1));
    EXPECT_FALSE(Poly_Inertia(Poly_Integrate(box.vertices, box.triangles), 0));
}

}  // namespace
}  // namespace tesmar
