/*
 * Turns an ODE body into plain records and back. One function fills the full record, a second
 * tests it and a third restores it; the third runs no tests itself, so a record from outside has
 * to pass the second first. The inverse mass, inverse inertia and rotation matrix are derived on
 * the way out and not read on the way in. Restoring depends on order: the sleep flags follow the
 * sleep settings, and the countdown follows both.
 */
#include "physics/ode_state.h"

#include <ode_additions.h>

#include <cmath>
#include <cstring>

namespace tesmar {
namespace {

void Copy3(float* out, const dReal* in) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(in[i]);
    out[3] = 0;
}

bool AllFinite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

/// The inverse of a symmetric 3 × 3 matrix in ODE's layout of rows of four; zeros if it has none.
void Invert(const float* m, float* out) {
    // Entries 3, 7 and 11 are padding and are not read. The result is the adjugate divided by the
    // determinant: for a diagonal of 2, 4, 5 the determinant is 40 and the first entry is 4 · 5 /
    // 40 = 0.5.
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Clearing comes before the test, so that a matrix without an inverse yields zeros and the
    // padding is 0 in either case.
    std::memset(out, 0, 12 * sizeof(float));
    if (det == 0 || !std::isfinite(det)) return;
    const double rows[3][3] = {{e * i - f * h, c * h - b * i, b * f - c * e},
                               {f * g - d * i, a * i - c * g, c * d - a * f},
                               {d * h - e * g, b * g - a * h, a * e - b * d}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) out[r * 4 + k] = static_cast<float>(rows[r][k] / det);
    }
}

}  // namespace

Accumulators dBodyGetAccumulators(dBodyID body) {
    const dReal* f = dBodyGetForce(body);
    const dReal* t = dBodyGetTorque(body);
    return {f[0], f[1], f[2], t[0], t[1], t[2]};
}

void dBodySetAccumulators(dBodyID body, const Accumulators& v) {
    dBodySetForce(body, v[0], v[1], v[2]);
    dBodySetTorque(body, v[3], v[4], v[5]);
}

Vec3 dBodyGetAngularVelLocal(dBodyID body) {
    const dReal* w = dBodyGetAngularVel(body);
    dVector3 local;
    dBodyVectorFromWorld(body, w[0], w[1], w[2], local);
    return {local[0], local[1], local[2]};
}

BodyState dBodyGetState(dBodyID body) {
    BodyState s = {};
    dVector3 axis;
    dBodyGetFiniteRotationAxis(body, axis);
    if (dBodyGetFiniteRotationMode(body)) s.flags |= BodyState::kFiniteRotation;
    // ODE takes a zero axis to mean no particular axis, so the flag is set only for a real one.
    if (axis[0] != 0 || axis[1] != 0 || axis[2] != 0) s.flags |= BodyState::kFiniteAxis;
    if (!dBodyIsEnabled(body)) s.flags |= BodyState::kDisabled;
    if (dBodyGetAutoDisableFlag(body)) s.flags |= BodyState::kAutoDisable;

    dMass mass;
    dBodyGetMass(body, &mass);
    s.mass = static_cast<float>(mass.mass);
    Copy3(s.centre, mass.c);
    for (int i = 0; i < 12; ++i) s.inertia[i] = static_cast<float>(mass.I[i]);
    Invert(s.inertia, s.inverse_inertia);
    s.inverse_mass = s.mass > 0 ? 1 / s.mass : 0;

    Copy3(s.position, dBodyGetPosition(body));
    const dReal* q = dBodyGetQuaternion(body);
    for (int i = 0; i < 4; ++i) s.quaternion[i] = static_cast<float>(q[i]);
    const dReal* r = dBodyGetRotation(body);
    for (int i = 0; i < 12; ++i) s.rotation[i] = static_cast<float>(r[i]);
    Copy3(s.linear_velocity, dBodyGetLinearVel(body));
    Copy3(s.angular_velocity, dBodyGetAngularVel(body));
    Copy3(s.force, dBodyGetForce(body));
    Copy3(s.torque, dBodyGetTorque(body));
    Copy3(s.finite_axis, axis);

    const float linear = static_cast<float>(dBodyGetAutoDisableLinearThreshold(body));
    const float angular = static_cast<float>(dBodyGetAutoDisableAngularThreshold(body));
    // The record holds squares: a threshold of 0.5 is stored as 0.25, and dBodySetState takes the
    // root.
    s.linear_threshold_squared = linear * linear;
    s.angular_threshold_squared = angular * angular;
    s.idle_time = static_cast<float>(dBodyGetAutoDisableTime(body));
    s.idle_steps = dBodyGetAutoDisableSteps(body);
    dBodyGetIdleLeft(body, &s.idle_time_left, &s.idle_steps_left);
    return s;
}

bool BodyState_IsSound(const BodyState& s) {
    // Every word after the flags is a float, but for the two step counts.
    if (!AllFinite(&s.mass, (offsetof(BodyState, idle_steps) - offsetof(BodyState, mass)) / sizeof(float)))
        return false;
    if (!std::isfinite(s.idle_time_left)) return false;
    // ODE counts the steps left down while a body is idle, so a count near the least int would soon wrap.
    if (s.idle_steps_left < -(1 << 30)) return false;
    if (s.mass < 0 || s.idle_steps < 0 || s.idle_time < 0) return false;
    // dBodySetState takes the roots of these, and a negative one would give NaN.
    if (s.linear_threshold_squared < 0 || s.angular_threshold_squared < 0) return false;
    const float* q = s.quaternion;
    // This is the squared length, so a quaternion shorter than 0.001 is refused: it has no usable
    // direction to normalise.
    if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 1e-6f) return false;
    // dBodySetState ignores the inertia of a massless record, so its values need only be finite.
    if (s.mass == 0) return true;
    const float* m = s.inertia;
    // A symmetric matrix is positive definite when all its leading minors are positive. The
    // determinant alone would not do: a diagonal of 2, -4, -5 has the determinant 40, but its
    // second minor is -8.
    const double minor2 = double{m[0]} * m[5] - double{m[1]} * m[4];
    const double det = m[0] * (double{m[5]} * m[10] - double{m[6]} * m[9]) -
                       m[1] * (double{m[4]} * m[10] - double{m[6]} * m[8]) +
                       m[2] * (double{m[4]} * m[9] - double{m[5]} * m[8]);
    return m[0] > 0 && minor2 > 0 && det > 0;
}

void dBodySetState(dBodyID body, const BodyState& s) {
    if (s.mass > 0) {
        dMass mass;
        dMassSetZero(&mass);
        mass.mass = s.mass;
        for (int i = 0; i < 3; ++i) mass.c[i] = s.centre[i];
        for (int i = 0; i < 12; ++i) mass.I[i] = s.inertia[i];
        // ODE wants the centre of mass at the body's origin.
        dMassTranslate(&mass, -mass.c[0], -mass.c[1], -mass.c[2]);
        // dBodySetMass requires a centre of 0. Moving a mass of 2 by 3 along x takes 2 · 3² = 18
        // off the inertia about y and z.
        dBodySetMass(body, &mass);
    }
    dBodySetPosition(body, s.position[0], s.position[1], s.position[2]);
    const dQuaternion q = {s.quaternion[0], s.quaternion[1], s.quaternion[2], s.quaternion[3]};
    dBodySetQuaternion(body, q);
    dBodySetLinearVel(body, s.linear_velocity[0], s.linear_velocity[1], s.linear_velocity[2]);
    dBodySetAngularVel(body, s.angular_velocity[0], s.angular_velocity[1], s.angular_velocity[2]);
    dBodySetForce(body, s.force[0], s.force[1], s.force[2]);
    dBodySetTorque(body, s.torque[0], s.torque[1], s.torque[2]);
    dBodySetFiniteRotationMode(body, (s.flags & BodyState::kFiniteRotation) != 0);
    if (s.flags & BodyState::kFiniteAxis) {
        dBodySetFiniteRotationAxis(body, s.finite_axis[0], s.finite_axis[1], s.finite_axis[2]);
    }
    dBodySetAutoDisableLinearThreshold(body, std::sqrt(s.linear_threshold_squared));
    dBodySetAutoDisableAngularThreshold(body, std::sqrt(s.angular_threshold_squared));
    dBodySetAutoDisableTime(body, s.idle_time);
    dBodySetAutoDisableSteps(body, s.idle_steps);
    // Turning auto-disable off wakes the body, so the sleep comes last.
    dBodySetAutoDisableFlag(body, (s.flags & BodyState::kAutoDisable) != 0);
    (s.flags & BodyState::kDisabled) ? dBodyDisable(body) : dBodyEnable(body);
    // dBodyEnable restarts the countdown from the full idle time and steps, so the saved remainder
    // has to be written after it.
    dBodySetIdleLeft(body, s.idle_time_left, s.idle_steps_left);
}

}  // namespace tesmar
