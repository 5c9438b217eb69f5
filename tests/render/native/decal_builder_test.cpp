/*
 * Runs DecalBuilder, Decal_ClipPlane and Decal_Axis on small hand-made meshes and compares what
 * comes back with numbers worked out by hand. A Soup gathers loose triangles and lends them out
 * through Source. A builder test calls Begin with a placement, a triangle limit, a whole-triangle
 * switch and the cosine of the clip angle, then Collect, and only then reads Triangles and
 * Positions. Source points into the Soup's own storage, so the Soup has to stay alive and
 * unchanged until Collect returns.
 */
#include "render/decal/decal_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tesmar {
namespace {

struct Vertex {
    Vec3 position, normal;
};

struct Soup {
    std::vector<Vertex> vertices;
    std::vector<DecalTriangle> triangles;

    void Add(Vec3 a, Vec3 b, Vec3 c) {
        // The winding decides the side a triangle faces: Floor passes its corners so that, with x0
        // < x1 and z0 < z1, the cross product points along +y.
        const Vec3 normal = Vec_NormalizeUnit(Vec_Cross(b - a, c - a));
        // No corners are shared: each triangle brings three vertices of its own, so it can carry a
        // flat normal. The numbers are 16 bits wide and would wrap beyond 65536 vertices.
        const auto first = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), {{a, normal}, {b, normal}, {c, normal}});
        triangles.push_back({first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
    }
    /// A square of the floor, y = height, facing up.
    void Floor(float x0, float z0, float x1, float z1, float height = 0) {
        Add({x0, height, z0}, {x0, height, z1}, {x1, height, z1});
        Add({x0, height, z0}, {x1, height, z1}, {x1, height, z0});
    }
    DecalSource Source() const {
        // The stride is the whole Vertex, position and normal together. A later Add may reallocate
        // the vector and leave this pointer dangling.
        return {reinterpret_cast<const std::byte*>(vertices.data()), sizeof(Vertex), vertices.size(), triangles};
    }
};

constexpr Vec3 kUp = {0, 1, 0};
// About 0.087. The limit is a cosine, so a larger angle means a smaller number.
const float kCos85 = std::cos(85 * std::numbers::pi_v<float> / 180);

// The size is a full edge length: 10 reaches 5 units to either side of the centre.
DecalPlacement OnFloor(Vec3 centre, float size) { return {centre, kUp, Decal_Axis(kUp, 0), size, size, size}; }

float Area(const DecalBuilder& builder) {
    float area = 0;
    for (const DecalTriangle& t : builder.Triangles()) {
        const auto p = builder.Positions();
        // Half the length of the cross product of two edges is the triangle's area. Overlapping
        // triangles would count twice, so the sum also shows up duplicates.
        area += Vec_Length(Vec_Cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]])) / 2;
    }
    return area;
}

TEST(DecalBuilder, CutsTheFloorToTheBoxAndSpreadsTheBitmapOverIt) {
    Soup floor;
    floor.Floor(-50, -50, 50, 50);
    DecalBuilder builder;
    // The box spans x from -2 to 8 and z from -1 to 9, well within the floor, so exactly 10 x 10 =
    // 100 of its area remains.
    builder.Begin(OnFloor({3, 0, 4}, 10), 0, false, kCos85);
    EXPECT_TRUE(builder.Collect(floor.Source()));

    EXPECT_NEAR(Area(builder), 100, 1e-3);
    for (Vec3 position : builder.Positions()) {
        EXPECT_LE(std::fabs(position.x - 3), 5 + 1e-4f);
        EXPECT_LE(std::fabs(position.z - 4), 5 + 1e-4f);
        for (float coordinate : builder.TexCoords(position)) {
            EXPECT_GE(coordinate, -1e-5f);
            EXPECT_LE(coordinate, 1 + 1e-5f);
        }
    }
    const auto centre = builder.TexCoords({3, 0, 4});
    EXPECT_FLOAT_EQ(centre[0], 0.5f);
    EXPECT_FLOAT_EQ(centre[1], 0.5f);
}

TEST(DecalBuilder, TakesOnlySurfacesThatFaceTheDecalWithinTheClipAngle) {
    struct Case {
        float tilt_degrees;
        bool taken;
    };
    // 84.5 and 86 degrees bracket the limit of 85 closely without relying on rounding at the limit
    // itself.
    for (const Case& c : {Case{0, true}, Case{80, true}, Case{84.5f, true}, Case{86, false}, Case{90, false}}) {
        // A square through the centre, turned about x by the tilt.
        const float t = c.tilt_degrees * std::numbers::pi_v<float> / 180;
        const Vec3 across = {0, std::sin(t), std::cos(t)};
        Soup surface;
        // This order of corners gives the normal (0, cos t, -sin t), whose dot product with up is
        // cos t. At 84.5 degrees that is 0.096, above the limit of 0.087; at 86 degrees it is
        // 0.070, below it.
        surface.Add(across * -4 + Vec3{-4, 0, 0}, across * 4 + Vec3{-4, 0, 0}, across * 4 + Vec3{4, 0, 0});
        DecalBuilder builder;
        builder.Begin(OnFloor({}, 10), 0, false, kCos85);
        builder.Collect(surface.Source());
        EXPECT_EQ(!builder.Triangles().empty(), c.taken) << "tilted by " << c.tilt_degrees;
    }
}

TEST(DecalBuilder, WholeTrianglesStayUncutAndRememberTheirSources) {
    Soup floor;
    floor.Floor(-6, -6, 6, 6);
    floor.Floor(8, 8, 9, 9);  // wholly outside a side of the box, but inside its reach
    DecalBuilder builder;
    // With the switch on, the corners at 6 survive although the box ends at 5.
    builder.Begin(OnFloor({}, 10), 0, true, kCos85);
    builder.Collect(floor.Source());
    ASSERT_EQ(builder.Triangles().size(), 2u);
    EXPECT_EQ(builder.Positions()[2], floor.vertices[2].position) << "a corner outside the box stays where it is";
    // Sources runs parallel to Positions and names the soup vertex each one came from; 6 and up
    // would belong to the small square.
    EXPECT_EQ(std::vector<uint16_t>(builder.Sources().begin(), builder.Sources().end()),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(DecalBuilder, AFullBuilderKeepsWhatCameBefore) {
    Soup tiles;
    for (int i = 0; i < 6; ++i) tiles.Floor(-3 + i, -1, -2 + i, 1);  // 12 triangles, wholly inside
    DecalBuilder builder;
    // The limit of 4 triangles brings a limit of 8 vertices. Two triangles take 6, and a third
    // would need 9, so the vertices run out before the triangles do.
    builder.Begin(OnFloor({}, 10), 4, false, kCos85);
    EXPECT_EQ(builder.TriangleLimit(), 4);
    EXPECT_EQ(builder.VertexLimit(), 8);
    EXPECT_FALSE(builder.Collect(tiles.Source()));
    EXPECT_EQ(builder.Triangles().size(), 2u) << "a third triangle would reach the vertex limit";
    EXPECT_EQ(builder.Positions().size(), 6u);

    DecalBuilder roomy;
    roomy.Begin(OnFloor({}, 10), 0, false, kCos85);
    EXPECT_TRUE(roomy.Collect(tiles.Source()));
    EXPECT_EQ(roomy.Triangles().size(), 12u);
}

TEST(DecalBuilder, SkipsTrianglesWithNumbersOutsideTheVertices) {
    Soup floor;
    floor.Floor(-2, -2, 2, 2);
    // Only the numbers 0 to 5 exist. The bad triangle is passed over without making Collect fail,
    // and the area stays 4 x 4 = 16.
    floor.triangles.push_back({0, 1, 40});
    DecalBuilder builder;
    builder.Begin(OnFloor({}, 10), 0, false, kCos85);
    EXPECT_TRUE(builder.Collect(floor.Source()));
    EXPECT_NEAR(Area(builder), 16, 1e-4);
}

TEST(DecalClip, ACutPolygonKeepsItsCornersInOrderWithInterpolatedNormals) {
    DecalPolygon triangle;
    triangle.count = 3;
    const Vec3 corners[3] = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    const Vec3 normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    std::copy(corners, corners + 3, triangle.positions);
    std::copy(normals, normals + 3, triangle.normals);

    // A point is kept where normal · p + d >= 0, here -y + 1 >= 0. Only the corner (1, 2, 0)
    // fails, and two crossing points replace it, so three corners become four.
    const DecalPolygon cut = Decal_ClipPlane({{0, -1, 0}, 1}, triangle, false);  // keeps y <= 1
    // The walk starts at the first corner, which is entered across the plane from the last.
    ASSERT_EQ(cut.count, 4);
    EXPECT_EQ(cut.positions[0], (Vec3{0, 1, 0}));
    EXPECT_EQ(cut.positions[1], corners[0]);
    EXPECT_EQ(cut.positions[2], corners[1]);
    EXPECT_EQ(cut.positions[3], (Vec3{1, 1, 0}));
    // The crossing lies halfway along its edge, so the normal is the plain average of (0, 1, 0)
    // and (0, 0, 1), not rescaled to unit length.
    EXPECT_EQ(cut.normals[0], (Vec3{0, 0.5f, 0.5f}));
    EXPECT_EQ(Decal_ClipPlane({{0, 1, 0}, -5}, triangle, false).count, 0);
    // The same plane with the switch on leaves the triangle whole, since part of it is inside.
    EXPECT_EQ(Decal_ClipPlane({{0, -1, 0}, 1}, triangle, true).count, 3);
}

TEST(DecalAxis, LiesAcrossTheNormalAndTurnsWithTheAngle) {
    const Vec3 floor = Decal_Axis(kUp, 0);
    // Only the line of the axis is fixed here, not its sign, hence the absolute value.
    EXPECT_NEAR(std::fabs(floor.x), 1, 1e-6);
    const Vec3 turned = Decal_Axis(kUp, 90);
    EXPECT_NEAR(std::fabs(turned.z), 1, 1e-5);
    const Vec3 wall = Decal_Axis({1, 0, 0}, 0);
    EXPECT_NEAR(Vec_Dot(wall, {1, 0, 0}), 0, 1e-6);
    EXPECT_NEAR(std::fabs(wall.z), 1, 1e-6) << "a wall's bitmap stands upright";
}

}  // namespace
}  // namespace tesmar
