// Thins the contacts that one pair of geoms has in one plane down to the corners of the polygon that they span.
//
// The colliders report every point where two faces touch, often dozens for a box on a floor, and many of them nearly
// coincide. The solver needs only the support polygon: points closer than 1.5 on every axis merge, points on one ray
// from the lowest point keep only the farthest, and what lies inside the hull is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vec.h"

namespace tesmar {

/// The tolerance for a zero length, a zero cross product and the collinear test.
inline constexpr float kContactEpsilon = 1e-4f;
/// Two contacts within this on every axis count as one.
inline constexpr float kContactMergeDistance = 1.5f;

/// Whether each component is at most 1e-4 in size.
bool Vec3_IsZero(Vec3 v);

/// Scales v to length 1 and returns its old length; components that are then below 1e-4 become 0. A vector of at most
/// 1e-4 becomes zero, and the result is 0.
float Vec3_Normalize(Vec3& v);

struct ContactPoint {
    Vec3 position;     ///< In the world, until the reduction replaces it by coordinates in the group's plane.
    uint32_t contact;  ///< The caller's number for the contact.
};

/// The contacts of one pair of geoms that lie in one plane.
struct ContactGroup {
    Vec3 normal;
    float offset;  ///< position · normal of the first contact.
    std::vector<ContactPoint> points;

    /// Whether a contact with this normal and offset lies in the group's plane.
    bool PlaneMatches(Vec3 other_normal, float other_offset) const;
};

/// Leaves a group of four or more contacts with the corners of their hull, counter-clockwise from the lowest. A group
/// without a normal is left as it is.
void ContactGroup_Reduce(ContactGroup& group);

}  // namespace tesmar
