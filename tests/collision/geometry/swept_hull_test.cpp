/*
 * Checks sweeps of an ellipsoid, given by radii, axes, start and end, against triangle meshes.
 * Walls across the x axis give distances that can be worked out by hand, for moving and for
 * standing hulls. A random soup of triangles then compares the tree's search with a test of every
 * triangle, made in a space where the hull is a unit sphere. Contacts carry the triangle's index,
 * which is how the two results are matched.
 */
#include "collision/geometry/swept_hull.h"

#include <map>

#include "collision/geometry/swept_sphere.h"
#include "near.h"

namespace tesmar {
namespace {

struct Soup {
    std::vector<Vec3> vertices;
    std::vector<TriangleIndices> triangles;

    // Triangles share no vertices, and the order of the corners decides which way the face looks.
    void Add(Vec3 a, Vec3 b, Vec3 c) {
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        triangles.push_back({first, first + 1, first + 2});
    }

    /// A wall across the x axis that faces -x, with its corner at y = z = -50.
    void AddWall(float x) { Add({x, -50, -50}, {x, -50, 500}, {x, 500, -50}); }

    std::vector<SweptContact> Sweep(const SweptBox& hull, Vec3 position = {}, const Mat3& axes = Mat_Identity()) const {
        std::vector<SweptContact> contacts;
        // The tree is built anew for each sweep, so triangles may be added between sweeps.
        Collide_SweptTriMesh(TriangleTree(vertices, triangles), position, axes, hull, contacts);
        return contacts;
    }
};

SweptBox Hull(Vec3 start, Vec3 end) { return {{10, 5, 20}, Mat_Identity(), start, end}; }

TEST(SweptHull, MeetsFacesEdgesAndCorners) {
    Soup wall;
    wall.AddWall(100);
    struct Case {
        const char* what;
        Vec3 start;
        float distance;
        Vec3 point;
    };
    // The hull has radii 10, 5 and 20. At the edge it is 3 off in y, 3 / 5 = 0.6 of a radius,
    // which leaves 0.8 * 10 = 8 in x: 100 - 8 = 92. At the corner, 0.48 and 0.64 leave 0.6, hence
    // 94. Sunk in, the depth 2 is 0.2 of the radius, and the distance is that share of the length
    // 200, negated.
    for (const Case& c :
         {Case{"face", {0, 0, 0}, 90, {100, 0, 0}}, Case{"edge", {0, -53, 0}, 92, {100, -50, 0}},
          Case{"corner", {0, -52.4f, -62.8f}, 94, {100, -50, -50}}, Case{"sunk in", {92, 0, 0}, -40, {100, 0, 0}}}) {
        const auto contacts = wall.Sweep(Hull(c.start, c.start + Vec3{200, 0, 0}));
        ASSERT_EQ(contacts.size(), 1u) << c.what;
        EXPECT_NEAR(contacts[0].distance, c.distance, 1e-3) << c.what;
        EXPECT_TRUE(Near(contacts[0].point, c.point)) << c.what;
        // Edges and corners give the normal of the triangle too, not the direction from the edge
        // to the hull.
        EXPECT_TRUE(Near(contacts[0].normal, {-1, 0, 0})) << c.what;
    }
    EXPECT_TRUE(wall.Sweep(Hull({0, 0, 0}, {89, 0, 0})).empty()) << "too short";
    EXPECT_TRUE(wall.Sweep(Hull({0, -55.1f, 0}, {200, -55.1f, 0})).empty()) << "beside it";
    EXPECT_TRUE(wall.Sweep(Hull({95, 0, 0}, {0, 0, 0})).empty()) << "backing out";
    EXPECT_TRUE(wall.Sweep(Hull({90, 0, 0}, {90, 50, 0})).empty()) << "sliding along";
}

TEST(SweptHull, ATurnedMeshGivesItsNormalInWorldAxes) {
    Soup wall;
    wall.AddWall(100);
    const auto contacts = wall.Sweep(Hull({0, 0, 0}, {0, 200, 0}), {0, 20, 0}, Mat_FromAngle(Euler{90, 0, 0}));
    ASSERT_EQ(contacts.size(), 1u);
    // The turn and the offset put the wall at y = 120, and the hull's radius along y is 5.
    EXPECT_NEAR(contacts[0].distance, 115, 1e-3);
    EXPECT_TRUE(Near(contacts[0].normal, {0, -1, 0}));
}

TEST(SweptHull, AStandingHullReportsWhatItCuts) {
    Soup wall;
    wall.AddWall(100);
    SweptBox hull = Hull({95, 0, 0}, {95, 0, 0});
    const auto contacts = wall.Sweep(hull);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(Near(contacts[0].normal, {-1, 0, 0}));
    EXPECT_EQ(wall.Sweep(Hull({99, -52, 0}, {99, -52, 0})).size(), 1u) << "only an edge";

    // This direction is opposite to the wall's normal, and it removes the contact found without
    // it.
    hull.standing_direction = {1, 0, 0};
    EXPECT_TRUE(wall.Sweep(hull).empty());
    EXPECT_TRUE(wall.Sweep(Hull({89, 0, 0}, {89, 0, 0})).empty());
}

TEST(SweptHull, KeepsTheNearestContactsAndSkipsBrokenTriangles) {
    Soup walls;
    // 37 and 150 have no common factor, so each whole x from 100 to 249 occurs once, in mixed
    // order; the nearest walls are not simply the first ones.
    for (int i = 0; i < 150; ++i) walls.AddWall(100 + i * 37 % 150);
    walls.AddWall(NAN);
    // Three equal corners have no normal. The point lies in the hull's way before all walls, so a
    // contact with it would fall below the distances accepted at the end.
    walls.Add({50, 0, 0}, {50, 0, 0}, {50, 0, 0});
    walls.triangles.push_back({0, 1, 99999});
    const auto contacts = walls.Sweep(Hull({0, 0, 0}, {400, 0, 0}));
    ASSERT_EQ(contacts.size(), kMaxSweptContacts);
    for (const SweptContact& contact : contacts) EXPECT_NEAR(contact.distance, 139, 49.01);
}

TEST(SweptHull, TheTreeFindsWhatASearchOfAllTrianglesFinds) {
    Dice dice;
    Soup soup;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 a = dice.Point(-500, 500);
        soup.Add(a, a + dice.Point(-60, 60), a + dice.Point(-60, 60));
    }
    const TriangleTree tree(soup.vertices, soup.triangles);
    size_t found = 0;
    for (int round = 0; round < 200; ++round) {
        const Vec3 position = dice.Point(-50, 50), start = dice.Point(-400, 400), radii = dice.Point(3, 50);
        const Mat3 axes = dice.Rotation();
        // Rounds alternate between short and long movements.
        const SweptBox hull = {radii, dice.Rotation(), start, start + dice.Point(-1, 1) * (round % 2 ? 30.0f : 600.0f)};
        // Turns a vector into the hull's axes and divides by the radii, which makes the hull a
        // unit sphere.
        const auto to_sphere = [&](Vec3 v) {
            return Vec_MulComponents(Mat_MulVec(v, hull.axes), {1 / radii.x, 1 / radii.y, 1 / radii.z});
        };

        std::map<uint32_t, float> expected;
        for (uint32_t triangle = 0; triangle < soup.triangles.size(); ++triangle) {
            auto corners = tree.Corners(triangle);
            // Corners go from the mesh to the world first and are then taken relative to the
            // hull's start.
            for (Vec3& corner : corners) corner = to_sphere(Vec_MulMat(corner, axes) + position - start);
            if (const auto contact = Swept_TestTriangle(corners, to_sphere(hull.end - start))) {
                expected[triangle] = static_cast<float>(contact->time) * Vec_Distance(start, hull.end);
            }
        }
        std::vector<SweptContact> contacts;
        Collide_SweptTriMesh(tree, position, axes, hull, contacts);
        ASSERT_EQ(contacts.size(), expected.size()) << round;
        // at() throws for a triangle that the full search did not find, which fails the test.
        for (const SweptContact& contact : contacts) EXPECT_NEAR(contact.distance, expected.at(contact.triangle), 0.05);
        found += contacts.size();
    }
    // Without enough contacts, comparing empty results would pass unnoticed.
    EXPECT_GT(found, 200u);
}

}  // namespace
}  // namespace tesmar
