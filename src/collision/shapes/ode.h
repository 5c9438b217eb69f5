// ODE as the engine uses it: its start-up, an owner for its geoms, and conversions to its vectors and rotations.
#pragma once

#include <ode/ode.h>

#include <memory>
#include <stdexcept>

#include "collision/shapes/collision_mesh.h"

namespace tesmar {

/// Thrown out of an ODE call that has met an internal error, where ODE itself would end the process.
struct OdeFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Starts ODE, the first time. It stays up for the life of the process. Call this before creating anything in it.
void Ode_Start();

struct GeomDeleter {
    void operator()(dGeomID geom) const { dGeomDestroy(geom); }
};
using OwnedGeom = std::unique_ptr<dxGeom, GeomDeleter>;

/// The most contacts that one collision can report.
inline constexpr size_t kMaxOdeContacts = 0xFFFF;

/// dCollide into `contacts`; returns the number that it wrote. Null geoms and an empty buffer give none.
size_t Ode_Collide(dGeomID first, dGeomID second, std::span<dContactGeom> contacts);

inline Vec3 Ode_ToVec(const dReal* v) { return {v[0], v[1], v[2]}; }

/// An ODE rotation has the object's axes as its columns, where the engine's has them as its rows.
inline Mat3 Ode_ToAxes(const dReal* r) { return {{{r[0], r[4], r[8]}, {r[1], r[5], r[9]}, {r[2], r[6], r[10]}}}; }

GeomPose Geom_GetPose(dGeomID geom);

/// Moves the geom, and with it the body that it is attached to.
void Geom_SetPose(dGeomID geom, const GeomPose& pose);

}  // namespace tesmar
