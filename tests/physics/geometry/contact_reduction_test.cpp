/*
 * Builds contact groups from lists of points, reduces them and compares the indices that are left,
 * so a case names its survivors by their place in the list. The winding is checked apart from the
 * choice of points, as the cases leave the order open. Further tests cover the matching of planes
 * and the vector helpers, which turn very small parts into exact zeros.
 */
#include "physics/geometry/contact_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tesmar {
namespace {

// The group lies in the plane z = 0 with its normal up, and a point's contact number is its index
// in the list.
ContactGroup Floor(std::vector<Vec3> positions) {
    ContactGroup group = {{0, 0, 1}, 0, {}};
    for (uint32_t i = 0; i < positions.size(); ++i) group.points.push_back({positions[i], i});
    return group;
}

std::vector<uint32_t> Kept(const ContactGroup& group) {
    std::vector<uint32_t> kept;
    for (const ContactPoint& point : group.points) kept.push_back(point.contact);
    return kept;
}

/// Twice the area that the kept contacts enclose, positive when they run counter-clockwise about the normal.
float SignedArea(const std::vector<Vec3>& contacts, const std::vector<uint32_t>& kept) {
    float area = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        // The remainder joins the last corner to the first. The square (0, 0), (10, 0), (10, 10),
        // (0, 10) sums to 0 + 100 + 100 + 0 = 200, and run backwards to -200.
        const Vec3 a = contacts[kept[i]], b = contacts[kept[(i + 1) % kept.size()]];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

TEST(ContactReduction, KeepsTheCornersOfTheHullCounterClockwise) {
    struct Case {
        const char* name;
        std::vector<Vec3> contacts;
        std::vector<uint32_t> kept;  ///< In any order.
    };
    const Case cases[] = {
        {"three stay as they are", {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}}, {0, 1, 2}},
        {"a square keeps its corners", {{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}}, {0, 1, 2, 3}},
        {"the centre goes", {{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {5, 5, 0}}, {0, 1, 2, 3}},
        {"a point on an edge goes", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 0, 0}}, {0, 1, 2, 3}},
        {"near points merge into the earlier",
         {{0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {0, 2, 3, 4}},
        {"on one line only the farthest is left", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}}, {0, 4}},
    };
    for (const Case& c : cases) {
        ContactGroup group = Floor(c.contacts);
        ContactGroup_Reduce(group);
        const std::vector<uint32_t> kept = Kept(group);
        // Uses the order before the sort, which would destroy the winding. The two points left of
        // a line enclose 0 and would fail, hence the limit.
        if (kept.size() >= 4) EXPECT_GT(SignedArea(c.contacts, kept), 0) << c.name;
        std::vector<uint32_t> sorted = kept;
        std::ranges::sort(sorted);
        EXPECT_EQ(sorted, c.kept) << c.name;
    }
}

TEST(ContactReduction, LeavesAGroupWithoutNormalAlone) {
    ContactGroup group = Floor({{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}});
    group.normal = {};
    ContactGroup_Reduce(group);
    EXPECT_EQ(Kept(group), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(ContactReduction, PlanesMatchWithinOneAndAHalfAndAFewDegrees) {
    const ContactGroup group = Floor({{0, 0, 0}});
    EXPECT_TRUE(group.PlaneMatches({0, 0, 1}, 1.5f));
    EXPECT_FALSE(group.PlaneMatches({0, 0, 1}, 1.6f));
    // The z part is the dot product with the group's normal: 0.9, a tilt of about 25.5 degrees,
    // still matches, and 0.89, about 26.8 degrees, does not.
    EXPECT_TRUE(group.PlaneMatches({0.43f, 0, 0.9f}, 0));
    EXPECT_FALSE(group.PlaneMatches({0.45f, 0, 0.89f}, 0));
}

TEST(ContactReduction, NormalizeDropsWhatIsTooSmall) {
    Vec3 tiny = {0.00005f, 0, 0};
    EXPECT_EQ(Vec3_Normalize(tiny), 0);
    EXPECT_EQ(tiny, (Vec3{0, 0, 0}));
    Vec3 v = {3, 4, 0.0001f};
    EXPECT_FLOAT_EQ(Vec3_Normalize(v), 5);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // Division by 5 alone would leave 0.00002 here; a part this small has to become exactly 0.
    EXPECT_EQ(v.z, 0);
    EXPECT_TRUE(Vec3_IsZero({0.0001f, -0.0001f, 0}));
    EXPECT_FALSE(Vec3_IsZero({0.00011f, 0, 0}));
}

}  // namespace
}  // namespace tesmar
