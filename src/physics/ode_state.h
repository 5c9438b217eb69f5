// What the engine reads and writes of an ODE body beyond ODE's own calls: its accumulators as one record, its angular
// velocity in its own axes, and the whole of its simulation state as a record of fixed layout for saved games.
//
// All of it goes through ODE's public accessors but for the idle time and steps left before a body falls asleep, which
// only the body record holds: the library adds the two calls that reach them.
#pragma once

#include <ode/ode.h>

#include <array>
#include <cstdint>

#include "base/bytes.h"
#include "base/vec.h"

namespace tesmar {

/// Force, then torque.
using Accumulators = std::array<float, 6>;

Accumulators dBodyGetAccumulators(dBodyID body);
void dBodySetAccumulators(dBodyID body, const Accumulators& values);

/// The angular velocity in the body's own axes.
Vec3 dBodyGetAngularVelLocal(dBodyID body);

/// The simulation state of one body, as saved games hold it: 77 words. Vectors and matrix rows have a fourth word
/// that means nothing.
struct BodyState {
    enum Flags : uint32_t { kFiniteRotation = 1, kFiniteAxis = 2, kDisabled = 4, kAutoDisable = 16 };

    uint32_t flags;
    float mass;
    float centre[4];
    float inertia[12];
    float inverse_inertia[12];
    float inverse_mass;
    float position[4];
    float quaternion[4];  ///< w, x, y, z.
    float rotation[12];
    float linear_velocity[4], angular_velocity[4];
    float force[4], torque[4];
    float finite_axis[4];
    float linear_threshold_squared, angular_threshold_squared;
    float idle_time;
    int32_t idle_steps;
    float idle_time_left;
    int32_t idle_steps_left;
};
static_assert(sizeof(BodyState) == 308 && offsetof(BodyState, inverse_mass) == 120);
static_assert(offsetof(BodyState, position) == 124 && offsetof(BodyState, linear_velocity) == 204);
static_assert(offsetof(BodyState, finite_axis) == 268 && offsetof(BodyState, idle_steps_left) == 304);

/// The body's state. A body whose mass the engine holds at 0 has its record's mass set to 0 by the caller.
BodyState dBodyGetState(dBodyID body);

/// Whether a record read from outside can be given to ODE: finite numbers, a mass of 0 or a positive one with an
/// inertia that a real body can have, and a rotation that is one.
bool BodyState_IsSound(const BodyState& state);

/// Puts a sound record into the body, its countdown to sleep with it. A mass of 0 leaves the body's mass alone. The
/// quaternion is normalised, and the rotation follows from it.
void dBodySetState(dBodyID body, const BodyState& state);

}  // namespace tesmar
