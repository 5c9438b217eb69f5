// One Constraint class serves the four kinds: they differ only in which ODE calls their operations make, and a switch
// over the kind reads more plainly here than four classes of three lines each.
#include "physics/joints/joints.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "physics/bodies/body.h"
#include "physics/geometry/contact_reduction.h"
#include "physics/world/physics_world.h"

namespace tesmar {
namespace {

// Makes ODE joints between bodies, sets their anchors, axes, stops and motors, and carries them
// through saved games. The public functions look a joint up by its handle and pass the call to its
// Constraint. Init attaches the ODE joint first; each anchor or axis call after it is recorded
// with the poses of its time, because Load has to repeat those calls to rebuild the same joint.
// Stops and motors gather in one set of limits that is sent to ODE as a whole. The list of joints
// is shared by all the functions here and owns the joints.
constexpr int32_t kErrJointInit = 1606;
constexpr float kPi = std::numbers::pi_v<float>;
// Factor on the motor force of a hinge or wheel; a slider takes its force as given.
constexpr float kForceScale = 1000;
// Part of the overshoot past a stop that one step turns back: of 0.1 radians, 0.09.
constexpr float kCorrectionShare = 0.9f;
// Suspension settings come in as 0 to 100000 and are divided by this to give 0 to 1.
constexpr float kCorrectionRange = 100000;
constexpr float kDefaultSuspensionErp = 0.9f, kDefaultSuspensionCfm = 0.0001f;
constexpr float kParallel = 1e-4f;

/// Bytes of a joint's state in a saved game, by kind. What a joint writes is less; the rest is zeros.
constexpr size_t kStateSize[] = {0, 116, 208, 268, 284};
// Five words: the type, the two body ids, the joint's id and the reserved word.
constexpr size_t kRecordHead = 20;

float Radians(float degrees) { return static_cast<float>(degrees * (kPi / 180)); }
float Degrees(dReal radians) { return static_cast<float>(radians * 180 / kPi); }

/// Both bodies' poses: what an anchor or axis call measures against.
struct Poses {
    // Written to saved games as raw bytes, so the order and size of these arrays are part of the
    // format. A side without an ODE body stays zero.
    float position1[3], quaternion1[4], position2[3], quaternion2[4];
};

struct RecordedCall {
    uint32_t order = 0;  ///< 0 for a call never made.
    Vec3 first = {}, second = {};
    Poses poses = {};
};

/// The settings that stops and motors leave in a joint.
struct Limits {
    // The first four floats are all that a hinge or slider saves, copied as one block from the
    // start of the struct. A field put among them would shift the values of saved joints.
    float low = -dInfinity, high = dInfinity;
    float velocity = 0, force = 0, velocity2 = 0, force2 = 0;
    float suspension_erp = 0, suspension_cfm = 0;
    /// Whether the two values above replace the suspension that ODE takes from the world. A record that has zeros
    /// here still names a suspension by values other than 0.
    uint32_t suspension_set = 0;
};

// Without a body the arrays keep what they held, so callers pass them zeroed.
void TakePose(dBodyID body, float* position, float* quaternion) {
    if (!body) return;
    const dReal* p = dBodyGetPosition(body);
    const dReal* q = dBodyGetQuaternion(body);
    for (int i = 0; i < 3; ++i) position[i] = static_cast<float>(p[i]);
    for (int i = 0; i < 4; ++i) quaternion[i] = static_cast<float>(q[i]);
}

void PutPose(dBodyID body, const float* position, const float* quaternion) {
    if (!body) return;
    dBodySetPosition(body, position[0], position[1], position[2]);
    // ODE's order with the real part first, the same in which TakePose reads it.
    const dQuaternion q = {quaternion[0], quaternion[1], quaternion[2], quaternion[3]};
    dBodySetQuaternion(body, q);
}

/// A stop beyond half a turn is no stop.
float Stop(float degrees, float none) {
    // 90 degrees gives 1.571 and is a stop; 200 gives 3.491, beyond pi, and yields the value for
    // no stop.
    const float radians = Radians(degrees);
    return radians >= -kPi && radians <= kPi ? radians : none;
}

bool Parallel(Vec3 a, Vec3 b) {
    // The cross product of two unit vectors is as long as the sine of their angle. Opposite
    // directions therefore count as parallel too.
    const Vec3 c = Vec_Cross(Vec_NormalizeUnit(a), Vec_NormalizeUnit(b));
    return Vec_Dot(c, c) <= kParallel * kParallel;
}

Vec3 ToVec(const dReal* v) { return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}; }

// Owns one ODE joint and refers to its bodies by plain pointers. A body must outlive its joints,
// or have them removed first, because the destructor calls both bodies.
class Constraint {
public:
    Constraint(JointType type, uint32_t id) : type_(type), id_(id) {}
    // A copy would destroy the same ODE joint a second time.
    Constraint(const Constraint&) = delete;
    ~Constraint() {
        for (Body* body : {body1_, body2_}) {
            if (body) body->RemoveJointRef(id_);
        }
        if (joint_) dJointDestroy(joint_);
    }

    uint32_t Id() const { return id_; }
    JointType Type() const { return type_; }
    bool Uses(const PhysicsBody& body) const { return body1_ == &body || body2_ == &body; }
    Body* Body1() const { return body1_; }
    Body* Body2() const { return body2_; }

    bool Init(Body* b1, PhysicsBody* b2_any);
    bool SetParams1(const JointParams& p);
    bool SetParams2(const JointParams& p);
    bool SetMotor(const JointParams& p);
    std::optional<float> GetPosition() const;
    void StepUpdate();

    void Save(ByteWriter& out) const;
    /// Reads the record after its type word, and makes the joint on the bodies it names. False to drop it.
    bool Load(ByteReader& in, PhysicsBody* (*find_body)(uint32_t));

private:
    dBodyID Ode1() const { return body1_ ? body1_->GetOdeBody() : nullptr; }
    // Null for a second body without mass. ODE then holds the first body to the static world,
    // while body2_ still names the other for Uses and Save.
    dBodyID Ode2() const { return attached2_ ? body2_->GetOdeBody() : nullptr; }
    // ODE does not move a disabled body, so a changed stop or motor would show no effect on a
    // sleeping one.
    void Wake() const {
        for (Body* body : {body1_, body2_}) {
            if (body) body->Enable(true);
        }
    }
    // ODE converts a world anchor or axis into the frames of the bodies at the moment of the call.
    // The same vector means something else at other poses, which is why the poses are stored
    // beside it.
    void Record(RecordedCall& call, Vec3 first, Vec3 second) {
        call = {++calls_, first, second, {}};
        TakePose(Ode1(), call.poses.position1, call.poses.quaternion1);
        TakePose(Ode2(), call.poses.position2, call.poses.quaternion2);
    }
    void SetAnchor(Vec3 anchor);
    /// False for an axis that the kind cannot take.
    bool SetAxes(Vec3 axis1, Vec3 axis2);
    /// The wheel's axes that the two vectors give, where one near zero keeps the axis the joint has; none for two
    /// parallel ones.
    std::optional<std::pair<Vec3, Vec3>> WheelAxes(Vec3 axis1, Vec3 axis2) const;
    void ApplyLimits();

    JointType type_;
    uint32_t id_;
    // Read from a saved game and written back unchanged.
    uint32_t reserved_ = 0;
    Body* body1_ = nullptr;
    Body* body2_ = nullptr;
    bool attached2_ = false;
    dJointID joint_ = nullptr;
    float erp_ = 0, cfm_ = 0;  ///< The world's when the joint was made, which ODE copied into it.
    // Numbers the recorded calls from 1, so that Load can tell which of the last anchor and last
    // axis call came later.
    uint32_t calls_ = 0;
    RecordedCall anchor_, axes_;
    Limits limits_;
};

// The list owns the joints and its order is that of stepping and saving; by_id points into it.
// Each change must reach both. The joints are allocated singly, so the pointers in the map hold
// while the list grows.
struct Joints {
    std::vector<std::unique_ptr<Constraint>> list;
    std::map<uint32_t, Constraint*> by_id;
    uint32_t next_id = 1;
} joints;

Constraint* Find(uint32_t id) {
    const auto found = joints.by_id.find(id);
    return found == joints.by_id.end() ? nullptr : found->second;
}

// No joint group is given, so each joint lives until its own dJointDestroy.
dJointID Create(JointType type) {
    const dWorldID world = Phys_GetWorld();
    switch (type) {
        case JointType::kBall: return dJointCreateBall(world, nullptr);
        case JointType::kHinge: return dJointCreateHinge(world, nullptr);
        case JointType::kSlider: return dJointCreateSlider(world, nullptr);
        case JointType::kWheel: return dJointCreateHinge2(world, nullptr);
    }
    return nullptr;
}

const char* InitLabel(JointType type) {
    // The kinds start at 1, which leaves the first label blank.
    constexpr const char* kLabels[] = {"", "Ball:Init", "Hinge:Init", "Slider:Init", "Wheel:Init"};
    return kLabels[static_cast<int>(type)];
}

bool Constraint::Init(Body* b1, PhysicsBody* b2_any) {
    // A second body that is not rigid is treated as none, and the joint holds the first to the
    // world.
    Body* b2 = b2_any && b2_any->GetKind() == BodyKind::kRigid ? static_cast<Body*>(b2_any) : nullptr;
    // A joint of a body with itself holds nothing, and ODE does not expect one.
    if (!b1 || b1->GetMass() == 0 || b2 == b1) return false;
    const bool has_second = b2 && b2->GetMass() != 0;
    if (type_ == JointType::kWheel && !has_second) return false;
    // Nothing is stored before this succeeds, so the destructor of a failed joint has no body to
    // call.
    joint_ = Create(type_);
    if (!joint_) {
        Err_Raise(kErrJointInit, InitLabel(type_));
        return false;
    }
    // Read back from the world because Save needs them: Load sets the world to these values before
    // it makes the joint again.
    erp_ = static_cast<float>(dWorldGetERP(Phys_GetWorld()));
    cfm_ = static_cast<float>(dWorldGetCFM(Phys_GetWorld()));
    body1_ = b1;
    body2_ = b2;
    attached2_ = has_second;
    // Must come before any anchor or axis, which ODE measures against the attached bodies.
    dJointAttach(joint_, Ode1(), Ode2());
    const Vec3 p1 = b1->GetPosition();
    if (type_ == JointType::kBall || type_ == JointType::kHinge) {
        // Midway between the two bodies: at 0 and 4 along x the anchor is at 2. A single body is
        // held at its own position.
        SetAnchor(has_second ? p1 + (b2->GetPosition() - p1) * 0.5f : p1);
    } else if (type_ == JointType::kSlider && has_second) {
        // Two bodies at one place give no direction. SetAxes then refuses, and the slider keeps
        // ODE's own axis.
        SetAxes(b2->GetPosition() - p1, {});
    }
    for (Body* body : {body1_, body2_}) {
        if (!body) continue;
        const std::span<const uint32_t> refs = body->JointRefs();
        // The body may already list this id, and a second entry must not be added.
        if (std::ranges::find(refs, id_) == refs.end()) body->AddJointRef(id_);
        body->Enable(true);
    }
    return true;
}

void Constraint::SetAnchor(Vec3 a) {
    switch (type_) {
        case JointType::kBall: dJointSetBallAnchor(joint_, a.x, a.y, a.z); break;
        case JointType::kHinge: dJointSetHingeAnchor(joint_, a.x, a.y, a.z); break;
        case JointType::kWheel: dJointSetHinge2Anchor(joint_, a.x, a.y, a.z); break;
        // A slider has no anchor, so nothing is recorded and the order of its anchor call stays 0.
        case JointType::kSlider: return;
    }
    Record(anchor_, a, {});
}

bool Constraint::SetAxes(Vec3 axis1, Vec3 axis2) {
    switch (type_) {
        case JointType::kHinge:
            // A zero axis leaves the hinge as it is and still counts as accepted; no call is
            // recorded.
            if (Vec3_IsZero(axis1)) return true;
            dJointSetHingeAxis(joint_, axis1.x, axis1.y, axis1.z);
            break;
        case JointType::kSlider:
            // ODE cannot slide along no direction; the joint keeps the axis it has.
            if (Vec3_IsZero(axis1)) return false;
            dJointSetSliderAxis(joint_, axis1.x, axis1.y, axis1.z);
            break;
        case JointType::kWheel: {
            const std::optional<std::pair<Vec3, Vec3>> axes = WheelAxes(axis1, axis2);
            if (!axes) return false;
            const auto [a1, a2] = *axes;
            const dVector3 d1 = {a1.x, a1.y, a1.z, 0}, d2 = {a2.x, a2.y, a2.z, 0};
            dJointSetHinge2Axes(joint_, d1, d2);
            // Records the axes as resolved, not as passed in. An axis that was kept from before is
            // then written out in full, and repeating the call does not depend on earlier ones.
            Record(axes_, a1, a2);
            return true;
        }
        case JointType::kBall: return false;
    }
    Record(axes_, axis1, axis2);
    return true;
}

std::optional<std::pair<Vec3, Vec3>> Constraint::WheelAxes(Vec3 axis1, Vec3 axis2) const {
    dVector3 old1, old2;
    dJointGetHinge2Axis1(joint_, old1);
    dJointGetHinge2Axis2(joint_, old2);
    const Vec3 a1 = Vec3_IsZero(axis1) ? ToVec(old1) : axis1;
    const Vec3 a2 = Vec3_IsZero(axis2) ? ToVec(old2) : axis2;
    if (Parallel(a1, a2)) return std::nullopt;
    return std::pair{a1, a2};
}

// The anchor is in p1 and the axes in p2 and p3, except for a slider, whose p1 is its axis. A
// refused call leaves the bodies asleep.
bool Constraint::SetParams1(const JointParams& p) {
    if (!joint_) return false;
    bool accepted = true;
    switch (type_) {
        case JointType::kBall: SetAnchor(p.p1); break;
        case JointType::kHinge:
            SetAnchor(p.p1);
            SetAxes(p.p2, {});
            break;
        case JointType::kSlider: accepted = SetAxes(p.p1, {}); break;
        case JointType::kWheel:
            // Parallel axes refuse the whole call: the anchor stays as it was too.
            accepted = WheelAxes(p.p2, p.p3).has_value();
            if (!accepted) break;
            SetAnchor(p.p1);
            SetAxes(p.p2, p.p3);
            break;
    }
    if (accepted) Wake();
    return accepted;
}

void Constraint::ApplyLimits() {
    using SetParam = void (*)(dJointID, int, dReal);
    // Indexed by kind; a ball has no setter, as it takes neither stops nor motors.
    constexpr SetParam kSetters[] = {nullptr, nullptr, dJointSetHingeParam, dJointSetSliderParam, dJointSetHinge2Param};
    const SetParam set = kSetters[static_cast<int>(type_)];
    if (!set) return;
    const Limits& l = limits_;
    set(joint_, dParamLoStop, l.low);
    set(joint_, dParamHiStop, l.high);
    set(joint_, dParamVel, l.velocity);
    set(joint_, dParamFMax, l.force);
    if (type_ != JointType::kWheel) return;
    set(joint_, dParamVel2, l.velocity2);
    set(joint_, dParamFMax2, l.force2);
    // Without a suspension of its own the wheel keeps the values ODE gave it. Sending the zeros
    // here would replace them.
    if (l.suspension_set || l.suspension_erp != 0 || l.suspension_cfm != 0) {
        set(joint_, dParamSuspensionERP, l.suspension_erp);
        set(joint_, dParamSuspensionCFM, l.suspension_cfm);
    }
}

bool Constraint::SetParams2(const JointParams& p) {
    if (!joint_ || type_ == JointType::kBall) return false;
    if (type_ == JointType::kSlider) {
        // Slider stops are distances and may come in either order: 5 and -2 become -2 to 5.
        limits_.low = std::min(p.p1.x, p.p1.y);
        limits_.high = std::max(p.p1.x, p.p1.y);
    } else {
        // Set both, or ODE may see the low stop above the old high one.
        limits_.low = Stop(p.p1.x, -FLT_MAX);
        limits_.high = Stop(p.p1.y, FLT_MAX);
    }
    if (type_ == JointType::kWheel) {
        // Both values must be 0 for the defaults. With 0 and 50000 the ERP really is 0 and the CFM
        // 0.5.
        const bool defaults = p.p3.x == 0 && p.p3.y == 0;
        limits_.suspension_erp =
            defaults ? kDefaultSuspensionErp : std::clamp(p.p3.x, 0.0f, kCorrectionRange) / kCorrectionRange;
        limits_.suspension_cfm =
            defaults ? kDefaultSuspensionCfm : std::clamp(p.p3.y, 0.0f, kCorrectionRange) / kCorrectionRange;
        limits_.suspension_set = 1;
    }
    Wake();
    ApplyLimits();
    Wake();
    return true;
}

bool Constraint::SetMotor(const JointParams& p) {
    if (!joint_ || type_ == JointType::kBall) return false;
    Wake();
    const float scale = type_ == JointType::kSlider ? 1 : kForceScale;
    limits_.velocity = p.p1.x;
    // ODE expects a maximum force that is not negative, so the sign is dropped and the direction
    // comes from the velocity: -2.5 on a hinge becomes 2500.
    limits_.force = std::fabs(p.p1.y) * scale;
    if (type_ == JointType::kWheel) {
        limits_.velocity2 = p.p2.x;
        limits_.force2 = std::fabs(p.p2.y) * scale;
    }
    // Sends the stops again with the motor, so either can be set first without losing the other.
    ApplyLimits();
    Wake();
    return true;
}

// Degrees for a hinge and for a wheel about its first axis, a distance for a slider, and nothing
// for a ball.
std::optional<float> Constraint::GetPosition() const {
    if (!joint_) return std::nullopt;
    switch (type_) {
        case JointType::kBall: return std::nullopt;
        case JointType::kHinge: return Degrees(dJointGetHingeAngle(joint_));
        case JointType::kSlider: return static_cast<float>(dJointGetSliderPosition(joint_));
        case JointType::kWheel: return Degrees(dJointGetHinge2Angle1(joint_));
    }
    return std::nullopt;
}

// The second body is turned back toward the stops. ODE's rotation then disagrees with its quaternion until the next
// step, so the body's pose is taken first: the entity shows the correction, the simulation does not keep it.
void Constraint::StepUpdate() {
    if (type_ != JointType::kWheel || !joint_ || !Ode2()) return;
    const float angle = static_cast<float>(dJointGetHinge2Angle1(joint_));
    // Signed overshoot: with a high stop of 0.5 an angle of 0.6 gives 0.1, and below the low stop
    // it is negative. A joint without stops has limits so far out that it stays 0.
    float d = 0;
    if (angle < limits_.low) d = angle - limits_.low;
    if (angle > limits_.high) d = angle - limits_.high;
    if (d == 0) return;
    dVector3 axis;
    dJointGetHinge2Axis1(joint_, axis);
    dMatrix3 turn, turned;
    dRFromAxisAndAngle(turn, axis[0], axis[1], axis[2], kCorrectionShare * d);
    // The turn stands on the left, so it acts about the axis in world directions.
    dMultiply0_333(turned, turn, dBodyGetRotation(Ode2()));
    body2_->CapturePose();
    body2_->HoldCapturedPose();
    dBodySetRotation(Ode2(), turned);
}

/// An anchor call has one point, an axis call two.
void WriteCall(ByteWriter& out, const RecordedCall& call, bool two_points) {
    // ReadCall must take the fields in this same order.
    out.U32(call.order);
    out.Write(call.first);
    if (two_points) out.Write(call.second);
    out.Write(call.poses);
}

RecordedCall ReadCall(ByteReader& in, bool two_points) {
    RecordedCall call;
    // No check for a short input here; Load tests the reader once after all its reads.
    call.order = in.U32();
    call.first = in.Read<Vec3>();
    if (two_points) call.second = in.Read<Vec3>();
    call.poses = in.Read<Poses>();
    return call;
}

/// A hinge and a slider have one motor and no suspension: the first four values.
constexpr size_t LimitsSize(JointType type) { return type == JointType::kWheel ? sizeof(Limits) : 4 * sizeof(float); }

// 12, 72 and 84 bytes, as Poses holds fourteen floats.
constexpr size_t kStateHead = 12, kAnchorCall = 4 + 12 + sizeof(Poses), kAxesCall = kAnchorCall + 12;
// These keep the subtraction at the end of Save from wrapping below zero. The hinge's line covers
// the slider too, whose contents are the same size and whose room is larger.
static_assert(kStateHead + kAnchorCall <= kStateSize[1]);
static_assert(kStateHead + kAnchorCall + kAxesCall + LimitsSize(JointType::kHinge) <= kStateSize[2]);
static_assert(kStateHead + kAnchorCall + kAxesCall + LimitsSize(JointType::kWheel) <= kStateSize[4]);

void Constraint::Save(ByteWriter& out) const {
    out.I32(static_cast<int32_t>(type_));
    // An id of 0 stands for no body.
    out.U32(body1_ ? body1_->GetId() : 0);
    out.U32(body2_ ? body2_->GetId() : 0);
    out.U32(id_);
    out.U32(reserved_);
    // The state size counts from here, after the head.
    const size_t start = out.Size();
    out.U32(static_cast<uint32_t>(dJointGetType(joint_)));
    out.Write(erp_);
    out.Write(cfm_);
    WriteCall(out, anchor_, false);
    if (type_ != JointType::kBall) {
        WriteCall(out, axes_, true);
        out.Append(&limits_, LimitsSize(type_));
    }
    // Fills the state to its fixed size: a hinge has written 184 bytes of 208, so 24 zeros follow.
    out.Zeros(kStateSize[static_cast<int>(type_)] - (out.Size() - start));
}

bool Constraint::Load(ByteReader& in, PhysicsBody* (*find_body)(uint32_t)) {
    const uint32_t first = in.U32(), second = in.U32();
    // Replaces the 0 that the joint was created with, and must do so before Init gives the id to
    // the bodies.
    id_ = in.U32();
    reserved_ = in.U32();
    // Taken at its full size, so the zeros at its end need no reading of their own.
    ByteReader state = in.Sub(kStateSize[static_cast<int>(type_)]);
    const uint32_t ode_type = state.U32();
    const float erp = state.F32(), cfm = state.F32();
    RecordedCall anchor = ReadCall(state, false), axes;
    Limits limits;
    if (type_ != JointType::kBall) {
        axes = ReadCall(state, true);
        state.ReadInto(&limits, LimitsSize(type_));
    }
    if (!in.Ok() || !state.Ok() || id_ == 0) return false;

    PhysicsBody* b1 = find_body(first);
    PhysicsBody* b2 = second ? find_body(second) : nullptr;
    // A second body that is named but not found drops the joint, rather than tying the first body
    // to the world in its place.
    if (!b1 || b1->GetKind() != BodyKind::kRigid || (second && !b2)) return false;
    // Making the joint wakes its bodies and places them at their entities, and each call measures against the poses
    // of its time; afterwards the bodies go back to the state that the game restored.
    struct Kept {
        Body* body;
        float position[3], quaternion[4];
        bool enabled;
    };
    std::vector<Kept> kept;
    for (PhysicsBody* body : {b1, b2}) {
        if (!body || body->GetKind() != BodyKind::kRigid) continue;
        // Noted before Init, which wakes both bodies.
        Kept k = {static_cast<Body*>(body), {}, {}, body->IsEnabled()};
        TakePose(k.body->GetOdeBody(), k.position, k.quaternion);
        kept.push_back(k);
    }
    const float world_erp = static_cast<float>(dWorldGetERP(Phys_GetWorld()));
    const float world_cfm = static_cast<float>(dWorldGetCFM(Phys_GetWorld()));
    // ODE copies the world's values into a joint as it is made, so the world briefly takes the
    // saved ones. They are put back before the result is looked at, so a failed Init does not
    // leave them changed.
    dWorldSetERP(Phys_GetWorld(), erp);
    dWorldSetCFM(Phys_GetWorld(), cfm);
    const bool made = Init(static_cast<Body*>(b1), b2);
    dWorldSetERP(Phys_GetWorld(), world_erp);
    dWorldSetCFM(Phys_GetWorld(), world_cfm);
    if (!made || ode_type != static_cast<uint32_t>(dJointGetType(joint_))) return false;

    // Repeats the calls in their old order: with the axes at 2 and the anchor at 3, the axes go
    // first. A slider's anchor has order 0 and is skipped in the loop.
    const bool axes_first = axes.order != 0 && axes.order < anchor.order;
    for (const RecordedCall* call : axes_first ? std::array{&axes, &anchor} : std::array{&anchor, &axes}) {
        if (call->order == 0) continue;
        PutPose(Ode1(), call->poses.position1, call->poses.quaternion1);
        PutPose(Ode2(), call->poses.position2, call->poses.quaternion2);
        call == &anchor ? SetAnchor(call->first) : void(SetAxes(call->first, call->second));
    }
    // Repeating the calls recorded them anew, with new numbers. The saved records go back in, so
    // that saving again writes what was loaded.
    anchor_ = anchor;
    axes_ = axes;
    // The next call must get a higher number than either of these.
    calls_ = std::max(anchor_.order, axes_.order);
    limits_ = limits;
    ApplyLimits();
    for (const Kept& k : kept) {
        PutPose(k.body->GetOdeBody(), k.position, k.quaternion);
        if (!k.enabled) dBodyDisable(k.body->GetOdeBody());
    }
    return true;
}

void Erase(std::vector<std::unique_ptr<Constraint>>::iterator place) {
    // The id is read from the joint, so the map entry has to go before the list destroys it.
    joints.by_id.erase((*place)->Id());
    joints.list.erase(place);
}

}  // namespace

int32_t Joint_Add(int32_t type, Body* body1, PhysicsBody* body2) {
    if (type < 1 || type > 4) return -1;
    // Each attempt uses up an id, even one that fails, so a handle is not given out twice.
    auto joint = std::make_unique<Constraint>(static_cast<JointType>(type), joints.next_id++);
    if (!joint->Init(body1, body2)) return -1;
    // The map takes its pointer before the move below empties this one.
    joints.by_id[joint->Id()] = joint.get();
    joints.list.push_back(std::move(joint));
    return static_cast<int32_t>(joints.list.back()->Id());
}

bool Joint_SetParams1(uint32_t handle, const JointParams& params) {
    Constraint* joint = Find(handle);
    return joint && joint->SetParams1(params);
}

bool Joint_SetParams2(uint32_t handle, const JointParams& params) {
    Constraint* joint = Find(handle);
    return joint && joint->SetParams2(params);
}

bool Joint_SetMotor(uint32_t handle, const JointParams& params) {
    Constraint* joint = Find(handle);
    return joint && joint->SetMotor(params);
}

std::optional<float> Joint_GetPosition(uint32_t handle) {
    const Constraint* joint = Find(handle);
    return joint ? joint->GetPosition() : std::nullopt;
}

void Joint_Remove(uint32_t handle) {
    // Searches the list, not the map, since Erase needs the place in it. An unknown handle is
    // ignored.
    const auto found = std::ranges::find(joints.list, handle, &Constraint::Id);
    if (found != joints.list.end()) Erase(found);
}

// To be called while the body still exists, as each destructor calls it. A body can have several
// joints, so the walk goes on from the place that erase returns.
void Joint_RemoveForBody(const PhysicsBody& body) {
    for (auto place = joints.list.begin(); place != joints.list.end();) {
        if ((*place)->Uses(body)) {
            joints.by_id.erase((*place)->Id());
            place = joints.list.erase(place);
        } else {
            ++place;
        }
    }
}

void Joint_RemoveAll() {
    // next_id is left alone, so old handles do not come to name new joints.
    joints.list.clear();
    joints.by_id.clear();
}

void Joint_UpdateAll() {
    for (const std::unique_ptr<Constraint>& joint : joints.list) joint->StepUpdate();
}

size_t Joint_Count() { return joints.list.size(); }

void Joint_SaveAll(ByteWriter& out) {
    out.I32(static_cast<int32_t>(joints.list.size()));
    for (const std::unique_ptr<Constraint>& joint : joints.list) {
        out.I32(static_cast<int32_t>(joint->Type()));
        joint->Save(out);
    }
}

bool Joint_LoadAll(ByteReader& in, PhysicsBody* (*find_body)(uint32_t)) {
    const int32_t count = in.I32();
    // A ball has the smallest state, so each joint takes at least 4 + 20 + 116 = 140 bytes. A
    // count that the input cannot hold is refused before anything is made.
    if (count < 0 || !in.Require(count, 4 + kRecordHead + kStateSize[1])) return false;
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        const int32_t type = in.I32();
        // The type stands twice: before the record, and as its first word.
        if (type < 1 || type > 4 || in.I32() != type) return false;
        auto joint = std::make_unique<Constraint>(static_cast<JointType>(type), 0);
        // A joint that cannot be made, or whose id is taken, is dropped and the rest still load.
        if (!joint->Load(in, find_body) || Find(joint->Id())) continue;
        // After loading id 7, new joints start at 8 or later.
        joints.next_id = std::max(joints.next_id, joint->Id() + 1);
        joints.by_id[joint->Id()] = joint.get();
        joints.list.push_back(std::move(joint));
    }
    // Dropped joints do not count as failure; running out of input does.
    return in.Ok();
}

}  // namespace tesmar
