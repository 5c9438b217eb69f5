// A rigid body: an ODE body that moves the active shape of its entity's collision container.
//
// The world keeps two poses of each body, after the last step and after the one before, and shows the entity between
// them. Before each step the body is put back at the newer one. A body whose mass a script has set to 0 keeps its old
// distribution inside ODE and is held still: ODE has no body without mass.
#pragma once

#include <array>
#include <vector>

#include "base/var.h"
#include "collision/shapes/collision_mesh.h"
#include "physics/bodies/physics_body.h"

namespace tesmar {

struct Mat3;

/// A pose as saved games hold it: position, quaternion (w, x, y, z), and six words that mean nothing.
struct BodyPose {
    float position[3];
    float quaternion[4];
    float spare[6];
};
static_assert(sizeof(BodyPose) == 52);

class Body final : public PhysicsBody {
public:
    /// Makes the ODE body and gives it the active shape.
    explicit Body(ModelContainer& container);
    /// For a saved game; Load makes the ODE body.
    Body() : PhysicsBody(nullptr) {}
    ~Body() override;

    /// Places the body at its entity with no velocity and the given mass and damping. False without an entity.
    bool Init(float mass, float damping, int type);

    BodyKind GetKind() const override { return BodyKind::kRigid; }

    void AddForce(Vec3 force) override;
    void AddForceAtPos(Vec3 force, Vec3 point) override;
    void AddRelForceAtRelPos(Vec3 force, Vec3 point) override;
    /// Torques reach ODE a thousand times as large.
    void AddTorque(Vec3 torque) override;
    void AddRelTorque(Vec3 torque) override;
    void AddVelocity(Vec3 change, float dt) override;
    /// As AddVelocity, turning: the torque that the body's inertia needs for the change within dt.
    void AddAngularVelocity(Vec3 change, float dt);

    void SetMass(float mass, int type) override;
    float GetMass() const override { return ode_ ? mass_ : 0; }

    void SetGroup(int group) override;

    Vec3 GetVelocityAt(Vec3 point) const override;
    Vec3 GetLinearVelocity() const { return GetVelocityAt({}); }
    Vec3 GetWorldAngularVelocity() const;
    void SetLinearVelocity(Vec3 velocity) override;
    void SetAngularVelocity(Vec3 velocity) override;
    Vec3 GetAngularVelocity() const override;

    bool IsEnabled() const override { return ode_ && dBodyIsEnabled(ode_); }
    /// On: wakes the body and moves it to where its entity stands, with its velocities.
    void Enable(bool on) override;
    void SetFiniteRotation(bool mode, Vec3 axis) override;
    Vec3 WorldToLocal(Vec3 point) const override;

    dBodyID GetOdeBody() const override { return ode_; }
    void ResetPoses() override;
    void AttachShape() override;

    void Save(ByteWriter& out) const override;
    bool Load(ByteReader& in) override;

    /// The world position of the shape's centre, where the ODE body stands.
    Vec3 GetPosition() const;
    /// Writes the pose to the entity. False, with the velocities cleared, for a position that is not finite or lies
    /// outside the level.
    bool SyncEntity();
    /// Clears a velocity that is above its limit.
    void LimitSpeed();

    void CapturePose();
    /// Keeps the pose just captured through the next CapturePose: for a correction that the entity is to show once.
    void HoldCapturedPose() { capture_held_ = true; }
    void KeepPose() { previous_ = current_; }
    void RestorePose();
    void InterpolatePose(float t);

    /// The shape's pose before the running step, to which a body that went astray returns.
    GeomPose pre_step = {};
    /// The box of the shape's geom, kept by the collision pass, and the moment at which it was read.
    std::array<int32_t, 6> pass_box = {};
    uint32_t pass_box_epoch = 0;

    void AddJointRef(uint32_t joint) { joints_.push_back(joint); }
    void RemoveJointRef(uint32_t joint);
    std::span<const uint32_t> JointRefs() const { return joints_; }

    /// Lets go of the shape's geom, and forgets the container.
    void Orphan() override;
    void ForgetOdeBody() override { ode_ = nullptr; }

    /// The distribution of mass 1 as a box, or a sphere, ...; for tests and the polygon fallback.
    static dMass DistributionFor(int type, const ModelContainer& container, float mass);

private:
    void MakeBody();
    void PlaceFromEntity();
    /// Holds a body without mass where it is.
    void HoldStill();

    dBodyID ode_ = nullptr;
    float mass_ = 1;
    std::vector<uint32_t> joints_;
    BodyPose current_ = {}, previous_ = {};
    /// The axes last written to the entity, and the angles they gave.
    Mat3 synced_axes_ = {};
    ANGLE synced_angle_ = {};
    bool capture_held_ = false;
};

/// The rigid body of a physics entity; null for none, or for a water surface.
Body* Body_RigidOf(const ENTITY& entity);

}  // namespace tesmar
