// A body's ODE body stands at the centre of its active shape, whose geom it carries; the entity is placed from the
// shape. Scripts see velocities and forces in engine units, with z up, as ODE does.
#include "physics/bodies/body.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/angle.h"
#include "collision/shapes/container.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "generated/errors.h"
#include "physics/bodies/mass_cache.h"
#include "physics/geometry/contact_reduction.h"
#include "physics/ode_state.h"
#include "physics/world/physics_world.h"
#include "world/entity/placement.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr float kTorqueScale = 1000;
// Any positive density would do: dMassAdjust rescales the result to the wanted mass.
constexpr float kDensity = 0.0001f;

// A flat, inverted or non-finite extent becomes 1, since ODE's mass functions need positive sizes.
float Positive(float size) { return size > 0 && std::isfinite(size) ? size : 1; }

void StorePose(BodyPose& pose, dBodyID body) {
    const dReal* p = dBodyGetPosition(body);
    const dReal* q = dBodyGetQuaternion(body);
    for (int i = 0; i < 3; ++i) pose.position[i] = static_cast<float>(p[i]);
    for (int i = 0; i < 4; ++i) pose.quaternion[i] = static_cast<float>(q[i]);
}

// A quaternion of zeros, as in a BodyPose never captured, cannot be normalised to a rotation. It
// is passed over and the body keeps the rotation it has.
void SetQuaternion(dBodyID body, const float* q) {
    const dQuaternion quaternion = {q[0], q[1], q[2], q[3]};
    if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] > 0) dBodySetQuaternion(body, quaternion);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Body* Body_RigidOf(const ENTITY& entity) {
    PhysicsBody* body = Body_Of(entity);
    return body && body->GetKind() == BodyKind::kRigid ? static_cast<Body*>(body) : nullptr;
}

Body::Body(ModelContainer& container) : PhysicsBody(&container) { MakeBody(); }

// ForgetOdeBody clears ode_ for a body that ODE no longer holds, so it is not destroyed a second
// time here.
Body::~Body() {
    if (ode_) dBodyDestroy(ode_);
}

// On failure ode_ stays null, which the force, velocity and pose methods take as "do nothing".
void Body::MakeBody() {
    ode_ = dBodyCreate(Phys_GetWorld());
    if (!ode_) return Err_Raise(kErrPhysicsNotEnabled, "Body::MakeBody-Body");
    dBodySetData(ode_, this);
    AttachShape();
}

void Body::AttachShape() {
    if (ode_ && GetContainer()) GetContainer()->GetActiveShape().AttachBody(ode_);
}

void Body::Orphan() {
    // The geom must be released first, while the container can still be reached; the base class
    // then forgets it.
    if (ode_ && GetContainer()) GetContainer()->GetActiveShape().AttachBody(nullptr);
    PhysicsBody::Orphan();
}

bool Body::Init(float mass, float damping, int type) {
    if (!GetEntity() || !ode_) {
        Err_Raise(kErrPhysicsNotEnabled, "Body: not inited");
        return false;
    }
    SetLinearVelocity({});
    SetAngularVelocity({});
    SetMass(mass, type);
    SetDamping(damping, damping);
    PlaceFromEntity();
    return true;
}

// Sets no ODE position itself. The container places its geoms, and the active one carries the body
// with it.
void Body::PlaceFromEntity() {
    if (!GetContainer()) return Err_Raise(kErrPhysicsNotEnabled, "Body: not inited");
    GetContainer()->PlaceGeoms();
}

dMass Body::DistributionFor(int type, const ModelContainer& container, float mass) {
    const ModelMDL& shape = container.GetActiveShape();
    const Box& box = shape.GetBox();
    const Vec3 sides = {Positive(box.max.x - box.min.x), Positive(box.max.y - box.min.y),
                        Positive(box.max.z - box.min.z)};
    dMass m;
    dMassSetZero(&m);
    switch (type) {
        case 1: dMassSetSphere(&m, kDensity, Positive(shape.GetRadius())); break;
        case 2: {
            const float longest = std::max({sides.x, sides.y, sides.z});
            // The middle one of the three sides, as the capsule's diameter: sides 10, 40 and 20
            // give max(10, min(40, 20)) = 20, so a radius of 10.
            const float middle = std::max(std::min(sides.x, sides.y), std::min(std::max(sides.x, sides.y), sides.z));
            dMassSetCapsule(&m, kDensity, longest == sides.y ? 2 : 3, middle * 0.5f, longest);
            break;
        }
        // Type 3 also lands here, and SetMass then replaces the box's inertia if it can.
        default: dMassSetBox(&m, kDensity, sides.x, sides.y, sides.z); break;
    }
    dMassAdjust(&m, mass);
    return m;
}

void Body::SetMass(float mass, int type) {
    if (!ode_ || !GetContainer()) return;
    // Written as a negation so that NaN is caught too. Such a mass counts as 0, and ODE's own mass
    // is left alone.
    if (!(mass > 0) || !std::isfinite(mass)) {
        mass_ = 0;
        return HoldStill();
    }
    mass_ = mass;
    // Undoes the kinematic state that HoldStill may have left; without it a body given mass again
    // would still ignore forces.
    dBodySetDynamic(ode_);
    dMass m = DistributionFor(type, *GetContainer(), mass);
    if (type == 3) {
        // The inertia of the actual mesh. Without one, the box distribution from above stays in
        // force. The centre of mass is given as 0 because ODE wants it at the body's origin.
        if (const std::optional<InertiaTensor> tensor = MassCache_Inertia(*GetContainer(), mass)) {
            dMassSetParameters(&m, mass, 0, 0, 0, tensor->rows[0][0], tensor->rows[1][1], tensor->rows[2][2],
                               tensor->rows[0][1], tensor->rows[0][2], tensor->rows[1][2]);
        }
    }
    dBodySetMass(ode_, &m);
}

// The velocities have to go as well, since ODE keeps moving a kinematic body at whatever velocity
// it has. Callers make sure that ode_ exists.
void Body::HoldStill() {
    dBodySetLinearVel(ode_, 0, 0, 0);
    dBodySetAngularVel(ode_, 0, 0, 0);
    dBodySetKinematic(ode_);
}

void Body::AddForce(Vec3 f) {
    if (ode_ && !Vec3_IsZero(f)) dBodyAddForce(ode_, f.x, f.y, f.z);
}

void Body::AddForceAtPos(Vec3 f, Vec3 p) {
    if (ode_ && !Vec3_IsZero(f)) dBodyAddForceAtPos(ode_, f.x, f.y, f.z, p.x, p.y, p.z);
}

void Body::AddRelForceAtRelPos(Vec3 f, Vec3 p) {
    if (ode_ && !Vec3_IsZero(f)) dBodyAddRelForceAtRelPos(ode_, f.x, f.y, f.z, p.x, p.y, p.z);
}

void Body::AddTorque(Vec3 t) {
    if (!ode_ || Vec3_IsZero(t)) return;
    t *= kTorqueScale;
    dBodyAddTorque(ode_, t.x, t.y, t.z);
}

void Body::AddRelTorque(Vec3 t) {
    if (!ode_ || Vec3_IsZero(t)) return;
    t *= kTorqueScale;
    dBodyAddRelTorque(ode_, t.x, t.y, t.z);
}

// Turns a change of velocity into the force that brings it about within dt: mass 2, change 10 and
// dt 0.5 give 40. A negative dt stands for the frame time, and a dt of 0 adds nothing. A body
// without mass gets a zero force, which AddForce drops.
void Body::AddVelocity(Vec3 change, float dt) {
    if (dt < 0) dt = Phys_FrameTime();
    if (dt > 0) AddForce(change * (GetMass() / dt));
}

void Body::AddAngularVelocity(Vec3 change, float dt) {
    if (dt < 0) dt = Phys_FrameTime();
    if (!(dt > 0) || !ode_) return;
    dMass m;
    dBodyGetMass(ode_, &m);
    const dReal* r = dBodyGetRotation(ode_);
    // ODE keeps the inertia in the body's axes, while AddTorque works in world axes, so the copy
    // is turned to match.
    dMassRotate(&m, r);
    // Divided by the torque scale in advance, because AddTorque multiplies by it again.
    const Vec3 a = change / (dt * kTorqueScale);
    // ODE pads each row of a matrix to four values, hence rows starting at 0, 4 and 8.
    const dReal* i = m.I;
    AddTorque({static_cast<float>(i[0] * a.x + i[1] * a.y + i[2] * a.z),
               static_cast<float>(i[4] * a.x + i[5] * a.y + i[6] * a.z),
               static_cast<float>(i[8] * a.x + i[9] * a.y + i[10] * a.z)});
}

void Body::SetGroup(int group) {
    PhysicsBody::SetGroup(group);
    // Being selected again also moves the body to its entity, through Enable.
    Enable(Phys_BodySelected(*this));
}

Vec3 Body::GetVelocityAt(Vec3 point) const {
    if (!ode_) return {};
    // `point` is relative to the body and in its axes, the result in world axes. At the origin,
    // turning adds nothing, so the linear velocity is the answer.
    if (point == Vec3{}) return {dBodyGetLinearVel(ode_)[0], dBodyGetLinearVel(ode_)[1], dBodyGetLinearVel(ode_)[2]};
    dVector3 v;
    dBodyGetRelPointVel(ode_, point.x, point.y, point.z, v);
    return {v[0], v[1], v[2]};
}

Vec3 Body::GetWorldAngularVelocity() const {
    if (!ode_) return {};
    const dReal* w = dBodyGetAngularVel(ode_);
    return {w[0], w[1], w[2]};
}

void Body::SetLinearVelocity(Vec3 v) {
    // A body without mass accepts only zero; as a kinematic body it would otherwise drift off.
    // Init and SyncEntity rely on zero getting through.
    if (ode_ && (mass_ > 0 || v == Vec3{})) dBodySetLinearVel(ode_, v.x, v.y, v.z);
}

void Body::SetAngularVelocity(Vec3 velocity) {
    if (ode_ && (mass_ > 0 || velocity == Vec3{})) dBodySetAngularVel(ode_, velocity.x, velocity.y, velocity.z);
}

Vec3 Body::GetAngularVelocity() const { return ode_ ? dBodyGetAngularVelLocal(ode_) : Vec3{}; }

void Body::Enable(bool on) {
    if (!ode_) return;
    if (!on) return dBodyDisable(ode_);
    dBodyEnable(ode_);
    PlaceFromEntity();
}

void Body::SetFiniteRotation(bool mode, Vec3 axis) {
    if (!ode_) return;
    dBodySetFiniteRotationMode(ode_, mode);
    dBodySetFiniteRotationAxis(ode_, axis.x, axis.y, axis.z);
}

Vec3 Body::WorldToLocal(Vec3 point) const {
    if (!ode_) return {};
    dVector3 local;
    dBodyGetPosRelPoint(ode_, point.x, point.y, point.z, local);
    return {local[0], local[1], local[2]};
}

// Makes both poses equal, so that blending between them shows no jump. A held capture is used up
// here, and the held pose is then the one copied.
void Body::ResetPoses() {
    CapturePose();
    KeepPose();
}

Vec3 Body::GetPosition() const { return GetContainer() ? GetContainer()->GetActiveShape().GetGeomPosition() : Vec3{}; }

// Carries the simulated pose from the geom to the entity. On failure the entity keeps its last
// placement, and the caller has to deal with the stray body.
bool Body::SyncEntity() {
    if (!GetContainer()) {
        Err_Raise(kErrPhysicsNotEnabled, "Body: not inited");
        return false;
    }
    const ModelMDL& shape = GetContainer()->GetActiveShape();
    const Vec3 p = shape.GetGeomPosition();
    const float r = shape.GetRadius();
    const Box level = Phys_LevelBounds();
    // The level is widened by the shape's radius: with an edge at 1000 and a radius of 50, a
    // centre at 1040 is still inside and one at 1060 is not.
    const bool inside = p.x >= level.min.x - r && p.x <= level.max.x + r && p.y >= level.min.y - r &&
                        p.y <= level.max.y + r && p.z >= level.min.z - r && p.z <= level.max.z + r;
    if (!IsFinite(p) || !inside) {
        SetLinearVelocity({});
        SetAngularVelocity({});
        return false;
    }
    ENTITY& entity = GetContainer()->GetEntity();
    // Of the entity's placement the angles cost the most, and a body drawn between two steps has not turned since the
    // last of them: its angles are kept while its axes stay as they were, to the bit.
    const GeomPose pose = shape.GetGeomPose();
    // synced_axes_ starts as zeros, which no rotation equals, so the first call always computes
    // the angles.
    if (std::memcmp(&pose.axes, &synced_axes_, sizeof(Mat3)) != 0) {
        synced_axes_ = pose.axes;
        synced_angle_ = Ang_FloatToVar(Ang_FromMatrix(pose.axes));
    }
    // The geom stands at the shape's centre, the entity at its own origin. Stepping back by the
    // offset in the body's axes joins the two: unturned, with offset z 20, a centre at z 100 puts
    // the entity at z 80.
    entity.pos = Vec_FloatToVar(pose.ToWorld(-shape.GetOffset()));
    entity.angle = synced_angle_;
    // Both calls work from the entity's placement, so they follow the writes to position and
    // angle.
    Ent_SyncFloats(entity);
    Ent_LinkBSP(entity);
    return true;
}

// Compares squares to spare the roots: with a limit of 100, a speed of 120 gives 14400 against
// 10000. The velocity then drops to zero; it is not cut back to the limit.
void Body::LimitSpeed() {
    const Vec3 v = GetLinearVelocity(), w = GetWorldAngularVelocity();
    const float max_v = static_cast<float>(double{GetMaxLinearSpeed()} * GetMaxLinearSpeed());
    const float max_w = static_cast<float>(double{GetMaxAngularSpeed()} * GetMaxAngularSpeed());
    if (Vec_Dot(v, v) > max_v) SetLinearVelocity({});
    if (Vec_Dot(w, w) > max_w) SetAngularVelocity({});
}

void Body::CapturePose() {
    // The hold lasts for one call: the exchange clears it, and the next capture reads ODE again.
    if (std::exchange(capture_held_, false)) return;
    if (ode_) StorePose(current_, ode_);
}

// Undoes InterpolatePose, which moves the real ODE body. Without this a step would start from the
// blended position.
void Body::RestorePose() {
    if (!ode_) return;
    dBodySetPosition(ode_, current_.position[0], current_.position[1], current_.position[2]);
    SetQuaternion(ode_, current_.quaternion);
}

// Only the position is blended: the entity shows nothing of the quaternion but through the rotation, which ODE
// rebuilds from it, and the angles follow the simulated steps.
void Body::InterpolatePose(float t) {
    if (!ode_) return;
    const float* a = previous_.position;
    const float* b = current_.position;
    // t runs from 0 at the previous pose to 1 at the current one: from 100 to 108, a t of 0.25
    // gives 102.
    dBodySetPosition(ode_, a[0] * (1 - t) + b[0] * t, a[1] * (1 - t) + b[1] * t, a[2] * (1 - t) + b[2] * t);
}

// Removes one entry only. AddJointRef does not look for duplicates, so a joint added twice must be
// removed twice.
void Body::RemoveJointRef(uint32_t joint) {
    const auto found = std::ranges::find(joints_, joint);
    if (found != joints_.end()) joints_.erase(found);
}

// Load reads the fields in this same order, so the two must change together.
void Body::Save(ByteWriter& out) const {
    PhysicsBody::Save(out);
    out.I32(static_cast<int32_t>(joints_.size()));
    for (uint32_t joint : joints_) out.U32(joint);
    BodyState state = dBodyGetState(ode_);
    // ODE still holds the old mass of a body held still; the zeros tell Load to hold it still
    // again.
    if (mass_ == 0) state.mass = state.inverse_mass = 0;
    out.Write(state);
    out.Write(current_);
    out.Write(previous_);
}

bool Body::Load(ByteReader& in) {
    const bool placed = PhysicsBody::Load(in);
    const int32_t count = in.I32();
    // Checked before the array is read, so that a damaged count cannot ask for more than the input
    // holds.
    if (count < 0 || !in.Require(count, 4)) return false;
    joints_ = in.Array<uint32_t>(count);
    const BodyState state = in.Read<BodyState>();
    current_ = in.Read<BodyPose>();
    previous_ = in.Read<BodyPose>();
    // These values later go straight to ODE through RestorePose and InterpolatePose, where one NaN
    // would spoil the body's position.
    for (const BodyPose* pose : {&current_, &previous_}) {
        for (float value : pose->position) {
            if (!std::isfinite(value)) in.Fail();
        }
        for (float value : pose->quaternion) {
            if (!std::isfinite(value)) in.Fail();
        }
    }
    if (!BodyState_IsSound(state)) in.Fail();
    // Everything is read and checked before this point, so a bad record creates no ODE body.
    if (!in.Ok() || !placed) return false;
    MakeBody();
    if (!ode_) return false;
    dBodySetState(ode_, state);
    mass_ = state.mass;
    if (mass_ == 0) HoldStill();
    // Linked last, so that no failed load leaves the entity pointing at this body.
    GetContainer()->GetEntity().body = this;
    return true;
}

}  // namespace tesmar
