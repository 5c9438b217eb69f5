// The collision pass of one step: where the rigid bodies touch the level, other entities and each other.
//
// Each body in turn collides with the level and with the entities near it; a pair of bodies is met once, by the body
// that comes first. Its contacts are sorted into groups by geom pair and plane, each group is thinned to the corners
// of its hull, and they become this step's contact joints. The events EVENT_BLOCK, EVENT_FRICTION, EVENT_ENTITY and
// EVENT_IMPACT run in the middle; whatever they remove is skipped from then on.
#pragma once

#include <span>

namespace tesmar {

class Body;

/// A contact no deeper than this makes no joint.
inline constexpr float kContactLeastDepth = 0.0001f;

/// The depth down to which contacts push bodies out. The solver would otherwise drive a resting contact towards no
/// depth at all, past the least depth above, and a body at rest would lose its footing for a step now and then.
inline constexpr float kContactRestingDepth = 2 * kContactLeastDepth;

/// Makes the contact joints of the step for these bodies.
void Phys_CollideAll(std::span<Body* const> bodies);

/// Drops the contacts of a pass that ended in the middle.
void Phys_AbandonPass();

}  // namespace tesmar
