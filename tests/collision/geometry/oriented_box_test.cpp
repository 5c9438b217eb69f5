/*
 * Checks sweeps of one oriented box against another, segments against a box, and the clipping of
 * polygons by planes. Simple cubes give contacts that can be worked out by hand. For turned boxes
 * the overlap test serves as the reference: the mover is advanced in small steps until it
 * overlaps, and the sweep must report nearly the same distance. A start inside the target gives a
 * negative distance, and the normals belong to the box that is hit.
 */
#include "collision/geometry/oriented_box.h"

#include "collision/geometry/polygon.h"
#include "near.h"

namespace tesmar {
namespace {

// The side is a full length and is halved for the half extents.
OrientedBox Cube(Vec3 centre, float side = 1) { return {centre, Mat_Identity(), Vec3{side, side, side} / 2}; }

/// How far the point lies outside the box's farthest face.
float Outside(const OrientedBox& box, Vec3 point) {
    // The offset is turned into the box's own axes, where the larger of each coordinate and its
    // negative is its absolute value. The result is negative for a point inside.
    const Vec3 local = Mat_MulVec(point - box.centre, box.axes);
    const Vec3 beyond = Vec_Max(local, -local) - box.half_extents;
    return std::max({beyond.x, beyond.y, beyond.z});
}

TEST(BoxSweep, StopsAtTheFaceAheadAndOnlyWithinItsLength) {
    const auto hit = Box_SweepFind(Cube({}), Cube({2, 0, 0}), {1, 0, 0}, 2);
    ASSERT_TRUE(hit);
    // The centres are 2 apart and each cube reaches 0.5 towards the other, which leaves a gap of
    // 1.
    EXPECT_FLOAT_EQ(hit->distance, 1);
    EXPECT_TRUE(Near(hit->point, {1.5, 0, 0}));
    EXPECT_TRUE(Near(hit->normal, {-1, 0, 0}));

    EXPECT_FALSE(Box_SweepFind(Cube({}), Cube({2, 0, 0}), {1, 0, 0}, 0.5));
    EXPECT_FALSE(Box_SweepFind(Cube({}), Cube({2, 0, 0}), {-1, 0, 0}, 5));
    EXPECT_FALSE(Box_SweepFind(Cube({}), Cube({2, 1, 0}), {1, 0, 0}, 5)) << "sliding along a face is no contact";
}

TEST(BoxSweep, ADiagonalApproachGetsTheNormalOfTheFaceThatIsHit) {
    const auto hit = Box_SweepFind(Cube({0, 2, 0}), Cube({3, 0, 0}), Vec_NormalizeUnit({1, -1, 0}), 9);
    ASSERT_TRUE(hit);
    // The boxes overlap in y once the mover has gone 1 along each axis, but in x only after 2. The
    // axis that closes last gives the normal, and the mover is then at (2, 0, 0).
    EXPECT_TRUE(Near(hit->normal, {-1, 0, 0}));
    EXPECT_TRUE(Near(hit->point, {2.5, 0, 0}));
}

TEST(BoxSweep, TurnedBoxesTouchWhereSteppingFirstFindsThemOverlapping) {
    constexpr float kStep = 0.02f, kLength = 12;
    Dice dice;
    int hits = 0;
    for (int round = 0; round < 400; ++round) {
        const OrientedBox mover = {Vec3{-6, 0, 0} + dice.Point(-1, 1), dice.Rotation(), dice.Point(0.2f, 1.2f)};
        const OrientedBox target = {dice.Point(-1, 1), dice.Rotation(), dice.Point(0.2f, 1.2f)};
        const Vec3 direction = Vec_NormalizeUnit(Vec3{4, 0, 0} + dice.Point(-1, 1));
        const auto moved = [&](float by) {
            return OrientedBox{mover.centre + direction * by, mover.axes, mover.half_extents};
        };
        // Ends as the first step at which the boxes overlap, or at kLength or more if they never
        // do. It overshoots the true contact by up to one step.
        float free = 0;
        while (free < kLength && !Box_OverlapFind(moved(free), target, {})) free += kStep;

        const auto hit = Box_SweepFind(mover, target, direction, kLength);
        if (free < kLength) {
            ASSERT_TRUE(hit) << round;
            EXPECT_NEAR(hit->distance, free, kStep * 1.1f) << round;
        }
        // The sweep may find a graze that falls between two steps, so a hit without a stepped
        // overlap is no failure, and its contact is checked like the others.
        if (!hit) continue;
        ++hits;
        EXPECT_LT(Vec_Dot(hit->normal, direction), 0) << round;
        EXPECT_NEAR(Outside(target, hit->point), 0, 0.04) << round;
        EXPECT_NEAR(Outside(moved(hit->distance), hit->point), 0, 0.2) << round;  // an edge lying flat gives its middle
    }
    // Guards the test itself: shapes that nearly always or hardly ever met would prove little.
    EXPECT_TRUE(hits > 100 && hits < 390) << hits;
}

TEST(BoxSweep, OverlappingBoxesGiveAContactInsideBoth) {
    const auto sunk = Box_SweepFind(Cube({0.8f, 0, 0}), Cube({2, 0, 0}, 2), {1, 0, 0}, 1);
    ASSERT_TRUE(sunk);
    EXPECT_LE(sunk->distance, 0);
    EXPECT_TRUE(Near(sunk->normal, {-1, 0, 0}));

    const auto swallowed = Box_SweepFind(Cube({1, 2, 0}), Cube({}, 10), {}, 0);
    ASSERT_TRUE(swallowed);
    EXPECT_TRUE(Near(swallowed->point, {1, 2, 0}));
    EXPECT_TRUE(Near(swallowed->normal, {0, 1, 0}));
    // With no movement at all, the nearest face is the one at y = 5, and the centre at y = 2 lies
    // 3 below it.
    EXPECT_FLOAT_EQ(swallowed->distance, -3);
}

// A mover that starts inside: the contact is the mean of the centroids of its faces that lie inside the target, and
// the target's face nearest to it gives the normal and, below that face, the distance. Past the target's middle that
// face is the far one, whose normal looks along a movement into the target.
TEST(BoxSweep, AStartInsideTakesTheFaceNearestToTheMeanOfTheFacesInside) {
    struct Case {
        float mover_x;
        Vec3 direction;
        float point_x, normal_x, distance;
    };
    // For the mover at -11, the face at x = 5 lies inside, and its four side faces are inside from
    // -16 to 5, with centroids at -5.5. The mean is (5 - 4 * 5.5) / 5 = -3.4, which is 12.6 from
    // the face at -16. At -5 it is (11 - 4 * 2.5) / 5 = 0.2, nearer to the face at 16. The
    // direction changes nothing.
    const Case cases[] = {
        {-11, {1, 0, 0}, -3.4f, -1, -12.6f},
        {-11, {-1, 0, 0}, -3.4f, -1, -12.6f},
        {-5, {1, 0, 0}, 0.2f, 1, -15.8f},
        {-5, {-1, 0, 0}, 0.2f, 1, -15.8f},
    };
    for (const Case& c : cases) {
        const auto hit = Box_SweepFind(Cube({c.mover_x, 0, 0}, 32), Cube({}, 32), c.direction, 50);
        ASSERT_TRUE(hit) << c.mover_x;
        EXPECT_TRUE(Near(hit->point, {c.point_x, 0, 0})) << c.mover_x;
        EXPECT_TRUE(Near(hit->normal, {c.normal_x, 0, 0})) << c.mover_x;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.mover_x;
    }
}

TEST(BoxSegment, EntersLeavesOrMisses) {
    // The quarter turn puts the half extent 2 along world x and 1 along y, so the segment enters
    // at x = 8 and a start at y = 1.1 passes beside the box.
    const OrientedBox box = {{10, 0, 0}, Mat_FromAngle(Euler{90, 0, 0}), {1, 2, 3}};
    const auto entering = Box_SegmentHit(box, {}, {1, 0, 0}, 20);
    ASSERT_TRUE(entering);
    EXPECT_TRUE(Near(entering->point, {8, 0, 0}));
    EXPECT_TRUE(Near(entering->normal, {-1, 0, 0}));

    // A start inside reports where the segment leaves, with the normal of that face pointing
    // outwards.
    const auto leaving = Box_SegmentHit(box, {10, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(leaving);
    EXPECT_FLOAT_EQ(leaving->distance, 3);
    EXPECT_TRUE(Near(leaving->normal, {0, 0, 1}));

    EXPECT_FALSE(Box_SegmentHit(box, {}, {1, 0, 0}, 7.9f)) << "too short";
    EXPECT_FALSE(Box_SegmentHit(box, {0, 1.1f, 0}, {1, 0, 0}, 20)) << "beside it";
    EXPECT_FALSE(Box_SegmentHit(box, {}, {-1, 0, 0}, 20)) << "away from it";
}

TEST(Polygon, ClipsToTheFrontOfAPlane) {
    const ConvexPolygon square = {{0, 0, 0}, {0, 4, 0}, {4.1f, 4, 0}, {4.1f, 0, 0}};
    // The front of this plane is -x >= -2, so the part up to x = 2 is kept.
    EXPECT_EQ(Polygon_Clip(square, {{-1, 0, 0}, -2}, false, 1e-4f),
              (ConvexPolygon{{0, 0, 0}, {0, 4, 0}, {2, 4, 0}, {2, 0, 0}}));
    // The flag decides whether a polygon lying in the plane itself is kept whole or dropped.
    EXPECT_EQ(Polygon_Clip(square, {{0, 0, 1}, 0}, true, 1e-4f), square);
    EXPECT_TRUE(Polygon_Clip(square, {{0, 0, 1}, 0}, false, 1e-4f).empty());
    EXPECT_TRUE(Polygon_Clip(square, {Vec_NormalizeUnit({-1, -1, 0}), 0}, true, 1e-4f).empty())
        << "only a corner touches";
    EXPECT_FLOAT_EQ(Polygon_Area(square), 16.4f);

    const Plane plane = {Vec_NormalizeUnit({1, 2, 3}), 50};
    EXPECT_TRUE(Near(Polygon_Plane(Polygon_FromPlane(plane)).normal, plane.normal));
}

}  // namespace
}  // namespace tesmar
