/*
 * Checks how a shadow volume grows out of a mesh and a light, and the edge list that finds its
 * outline. Toggling an edge adds it, or removes it if it is already there, so edges shared by two
 * toggled faces cancel and the outline remains. ShadowVolume_Build turns each remaining edge into
 * six side vertices and, if its last argument asks for the depth-fail method, adds caps at both
 * ends. The results are compared with plain geometry or with a simple reference list.
 */
#include "render/shadow/volume_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace tesmar {
namespace {

// The view borrows the points, so they have to outlive the call that reads it.
StridedPositions Positions(const std::vector<Vec3>& points) {
    return {reinterpret_cast<const std::byte*>(points.data()), sizeof(Vec3), points.size()};
}

// A unit cube about the origin, every face wound the same way seen from outside.
const std::vector<Vec3> kCubeCorners = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// The mesh is closed: each edge belongs to exactly two faces, which the cancelling relies on.
const std::vector<ShadowFace> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                            {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};

// Keeps a plain vector beside the real list and compares the two in full after each step, order
// included, so a faster lookup inside the list cannot change its output unnoticed.
TEST(ShadowEdgeList, KeepsTheOrderOfAListThatSearchesAndSwapRemoves) {
    ShadowEdgeList list;
    std::vector<ShadowEdge> reference;
    std::mt19937 dice(7);
    for (int step = 0; step < 20000; ++step) {
        if (step % 5000 == 0) {
            list.Clear();
            reference.clear();
        }
        // With 24 corner numbers there are only 300 unordered pairs, so repeats, and with them
        // removals, come up often. The fixed seed makes a failing step repeatable.
        const auto a = static_cast<uint16_t>(dice() % 24), b = static_cast<uint16_t>(dice() % 24);
        // An edge has no direction: (a, b) and (b, a) are the same one.
        auto found = std::find_if(reference.begin(), reference.end(),
                                  [&](ShadowEdge e) { return (e.a == a && e.b == b) || (e.a == b && e.b == a); });
        if (found != reference.end()) {
            *found = reference.back();
            // The last edge was copied into the gap, so dropping the tail removes the right one.
            // If the match was itself the last, the copy changes nothing.
            reference.pop_back();
        } else {
            reference.push_back({a, b});
        }
        ASSERT_TRUE(list.Toggle(a, b));
        ASSERT_TRUE(std::ranges::equal(list.Edges(), reference)) << "after step " << step;
    }
}

TEST(ShadowEdgeList, IgnoresNewEdgesWhenFullButStillRemoves) {
    ShadowEdgeList list;
    // The common end 60000 keeps these edges distinct, so none cancels while the list fills.
    for (int i = 0; i < kShadowEdges; ++i) ASSERT_TRUE(list.Toggle(static_cast<uint16_t>(i), 60000));
    EXPECT_FALSE(list.Toggle(1, 2));
    EXPECT_EQ(list.Edges().size(), size_t{kShadowEdges});
    // The ends are swapped on purpose: this still finds the edge (5, 60000), even in a full list.
    EXPECT_TRUE(list.Toggle(60000, 5));
    EXPECT_EQ(list.Edges().size(), size_t{kShadowEdges - 1});
    EXPECT_EQ(list.Edges()[5], (ShadowEdge{kShadowEdges - 1, 60000})) << "the last edge takes the removed one's place";
}

TEST(ShadowVolume, AClosedMeshLeavesItsSilhouetteLoopWithAQuadPerEdge) {
    ShadowVolume volume;
    // The light lies on the positive side of all three axes, so three faces of the cube are toward
    // it and three away.
    ShadowVolume_Build(volume, Positions(kCubeCorners), kCubeFaces, {40000, 25000, 15000}, false);

    // Seen from a corner direction, a cube's outline is a hexagon: every corner on it is met by two edges.
    const auto edges = volume.edges.Edges();
    ASSERT_EQ(edges.size(), 6u);
    std::map<uint16_t, int> degree;
    for (ShadowEdge edge : edges) ++degree[edge.a], ++degree[edge.b];
    EXPECT_EQ(degree.size(), 6u);
    // Two edges at each corner mean that the outline has no loose ends, so the sides leave no gap.
    for (auto [corner, count] : degree) EXPECT_EQ(count, 2) << "corner " << corner;
    EXPECT_FALSE(degree.contains(6)) << "the corner toward the light is inside the outline";
    EXPECT_FALSE(degree.contains(0)) << "so is the one away from it";

    ASSERT_EQ(volume.sides.size(), 36u);
    EXPECT_TRUE(volume.near_cap.empty() && volume.far_cap.empty()) << "the depth-pass method draws no caps";
    // A light this far away counts as a direction: every side reaches the same way.
    const Vec3 away = Vec_NormalizeUnit(Vec3{-40000, -25000, -15000});
    for (size_t i = 0; i < volume.sides.size(); i += 6) {
        // In each group of six, the first vertex is a corner of the mesh and the third is the same
        // corner pulled away from the light.
        const Vec3 pulled = volume.sides[i + 2] - volume.sides[i];
        EXPECT_NEAR(Vec_Dot(Vec_NormalizeUnit(pulled), away), 1, 1e-5);
        EXPECT_NEAR(Vec_Length(pulled), kShadowExtrusion, 1);
    }
}

TEST(ShadowVolume, TheDepthFailMethodClosesTheVolumeWithBothCaps) {
    ShadowVolume volume;
    const Vec3 light = {0, 0, 500};
    ShadowVolume_Build(volume, Positions(kCubeCorners), kCubeFaces, light, true);
    // Each of the 12 faces goes into exactly one cap, three vertices apiece, 36 in all.
    EXPECT_EQ(volume.near_cap.size() + volume.far_cap.size(), kCubeFaces.size() * 3);
    EXPECT_EQ(volume.sides.size(), volume.edges.Edges().size() * 6);
    // Even a near light pulls the far cap straight away from the origin when the depth-fail method is used.
    for (Vec3 point : volume.far_cap) {
        // Corners start at z = -1 or 1 and are pulled straight down, so the tolerance has to cover
        // that one unit. x does not change at all.
        EXPECT_NEAR(point.z, -kShadowExtrusion, 1.5f);
        EXPECT_EQ(std::fabs(point.x), 1);
    }
    for (Vec3 point : volume.near_cap) EXPECT_TRUE(std::ranges::count(kCubeCorners, point) == 1);
}

TEST(ShadowVolume, ANearPointLightPullsEachCornerAwayFromItself) {
    ShadowVolume volume;
    const std::vector<Vec3> corners = {{5, 0, -3}, {5, 4, -3}, {9, 0, -3}};
    // Less than one unit from the origin, the light is lifted to height 1 above it.
    ShadowVolume_Build(volume, Positions(corners), std::vector<ShadowFace>{{0, 1, 2}}, {0.3f, 0, 0.2f}, false);
    // An open triangle has no neighbour to cancel against, so all three edges remain.
    ASSERT_EQ(volume.edges.Edges().size(), 3u);
    const Vec3 lifted = {0.3f, 0, 1};
    for (size_t i = 0; i < volume.sides.size(); i += 6) {
        const Vec3 corner = volume.sides[i], pulled = volume.sides[i + 2];
        // The vector from corner to light is not normalized, so a corner farther from the light is
        // pulled farther.
        const Vec3 expected = corner - (lifted - corner) * kShadowExtrusion;
        EXPECT_NEAR(Vec_Distance(pulled, expected), 0, 1);
    }
}

TEST(ShadowVolume, FacesSharedInTheSameOrderCancelAndBadNumbersAreSkipped) {
    ShadowVolume volume;
    const std::vector<Vec3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The second face cancels the first. The third has to be skipped as a whole, or its edge 0-1
    // would stay behind. Lights on both sides make sure that neither facing leaves edges.
    const std::vector<ShadowFace> twice = {{0, 1, 2}, {0, 1, 2}, {0, 1, 9}};
    ShadowVolume_Build(volume, Positions(corners), twice, {0, 0, 100}, false);
    ShadowVolume swapped;
    ShadowVolume_Build(swapped, Positions(corners), twice, {0, 0, -100}, false);
    EXPECT_TRUE(volume.sides.empty() && swapped.sides.empty());
    EXPECT_TRUE(volume.edges.Edges().empty() && swapped.edges.Edges().empty());
}

}  // namespace
}  // namespace tesmar
