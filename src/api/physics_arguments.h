// The checks that the physics functions share.
#pragma once

#include "api/arguments.h"
#include "base/vec.h"
#include "physics/bodies/physics_body.h"

namespace tesmar::api {

/// A var as physics takes it: computed exactly, rounded to a float.
inline float PhysFloat(var value) { return static_cast<float>(Var_ToDouble(value)); }
inline Vec3 PhysVec(const VECTOR& v) { return {PhysFloat(v.x), PhysFloat(v.y), PhysFloat(v.z)}; }

/// The world exists: "Physics not yet enabled" unless ENABLE_POLYCOLLISION is set and a level runs.
bool ValidWorld();

/// The entity's body: "Empty pointer" for no entity or one without a container, "Entity not a physics object" for one
/// without a body.
PhysicsBody* ValidBody(ENTITY* entity);

}  // namespace tesmar::api
