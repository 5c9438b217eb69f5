/*
 * Fires rays at single triangles, triangle lists, fans and boxes and checks which one is hit and
 * how far away. Most tests share kDown, which starts at height 10 and points down, so a surface at
 * height z is hit at 10 - z. Of turns a vertex vector into the strided view the list and fan
 * functions read; the vector has to outlive that view.
 */
#include "render/pick/ray.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesmar {
namespace {

struct Vertex {
    Vec3 position;
    // This padding makes the stride differ from the 12 bytes of a position, so a reader that
    // ignored the stride would pick up wrong corners.
    float rest[11];  // as in a mesh vertex of 56 bytes
};

PickVertices Of(const std::vector<Vertex>& vertices) {
    return {reinterpret_cast<const std::byte*>(vertices.data()), sizeof(Vertex), vertices.size()};
}

const Ray kDown = {{0.25f, 0.25f, 10}, {0, 0, -1}};

TEST(PickRay, HitsEitherSideAtTheRayParameter) {
    const auto front = Ray_HitTriangle(kDown, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(front);
    EXPECT_FLOAT_EQ(front->distance, 10);
    EXPECT_FLOAT_EQ(front->u, 0.25f);
    EXPECT_FLOAT_EQ(front->v, 0.25f);
    EXPECT_TRUE(Ray_HitTriangle(kDown, {0, 0, 0}, {0, 1, 0}, {1, 0, 0})) << "the back of a triangle counts";
    EXPECT_FALSE(Ray_HitTriangle(kDown, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}));
    EXPECT_FALSE(Ray_HitTriangle(kDown, {0, 0, 20}, {1, 0, 20}, {0, 1, 20})) << "behind the origin";
}

TEST(PickRay, KeepsTheNearestAndTheFirstOfEqualOnes) {
    std::vector<Vertex> vertices = {{{0, 0, 2}}, {{1, 0, 2}}, {{0, 1, 2}}, {{0, 0, 5}}, {{1, 0, 5}}, {{0, 1, 5}}};
    // The distances are 8, 5 and 5: the third triangle is the second with its winding reversed.
    // The fourth names a vertex that does not exist and is skipped.
    const std::vector<std::array<uint16_t, 3>> triangles = {{0, 1, 2}, {3, 4, 5}, {3, 5, 4}, {0, 1, 99}};
    const auto hit = Ray_HitTriangles(kDown, Of(vertices), triangles);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->triangle, 1u) << "two triangles at one distance: the first in index order";
    EXPECT_FLOAT_EQ(hit->distance, 5);
}

TEST(PickRay, TestsAPolygonAsTheFanOfItsFirstCorner) {
    std::vector<Vertex> square = {{{-1, -1, 0}}, {{1, -1, 0}}, {{1, 1, 0}}, {{-1, 1, 0}}};
    // The fan splits the square along the diagonal y = x. The point (-0.5, 0.6) lies above it, in
    // the second triangle, made of corners 0, 2 and 3.
    const Ray ray = {{-0.5f, 0.6f, 3}, {0, 0, -1}};
    const auto hit = Ray_HitFan(ray, Of(square));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->triangle, 1u);
    EXPECT_FALSE(Ray_HitFan(ray, Of({square[0], square[1]})));
}

TEST(PickRay, DistancesInAnObjectsSpaceStayWorldDistances) {
    Mat4 world = Mat4_Identity();
    world.m[0][0] = world.m[1][1] = world.m[2][2] = 4;  // four times as large, moved up by 2
    world.m[3][2] = 2;
    // The local ray starts at height (10 - 2) / 4 = 2 and its direction shrinks to length 1/4.
    // Because that is not normalized, the hit parameter is 2 / 0.25 = 8, the distance in the
    // world.
    const auto local = Ray_ToObject(kDown, world);
    ASSERT_TRUE(local);
    const auto hit = Ray_HitTriangle(*local, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 8);
    EXPECT_TRUE(Ray_HitsBox(*local, {{0, 0, -1}, {1, 1, 0}}));
    EXPECT_FALSE(Ray_HitsBox(*local, {{1, 1, -1}, {2, 2, 0}}));
    Mat4 flat = Mat4_Identity();
    // A zero scale cannot be inverted, so there is no local ray.
    flat.m[2][2] = 0;
    EXPECT_FALSE(Ray_ToObject(kDown, flat));
}

}  // namespace
}  // namespace tesmar
