// What every body of the physics world is: a rigid body (Body) or a water surface (Wave).
//
// The fields are the surface and motion settings that scripts give a physics entity. The operations are those of a
// rigid body; a water surface answers most of them with nothing, and those that touch it with a disturbance.
#pragma once

#include <ode/ode.h>

#include <cfloat>
#include <cstdint>

#include "base/bytes.h"
#include "base/vec.h"
#include "collision/shapes/body.h"
#include "world/entity/entity.h"

namespace tesmar {

struct ENTITY;
class ModelContainer;

enum class BodyKind : int32_t { kRigid = 1, kWave = 2 };

/// Bytes of the part of a saved record that every body has.
inline constexpr size_t kBodyRecordSize = 45;

class PhysicsBody : public IBody {
public:
    /// Takes the next number of the body counter.
    explicit PhysicsBody(ModelContainer* container);
    PhysicsBody(const PhysicsBody&) = delete;
    virtual ~PhysicsBody() = default;

    virtual BodyKind GetKind() const = 0;
    uint32_t GetId() const { return id_; }
    ModelContainer* GetContainer() const { return container_; }
    /// The entity of the container, or null without one.
    ENTITY* GetEntity() const;

    /// Forces and points in the world, or in the body's own axes for the Rel forms.
    virtual void AddForce(Vec3) {}
    virtual void AddForceAtPos(Vec3, Vec3) {}
    virtual void AddRelForceAtRelPos(Vec3, Vec3) {}
    virtual void AddTorque(Vec3) {}
    virtual void AddRelTorque(Vec3) {}
    /// A change of velocity, as the force that makes it within dt seconds; a negative dt stands for the frame time.
    virtual void AddVelocity(Vec3, float) {}

    /// The distribution of the mass: 0 box, 1 sphere, 2 capsule, 3 the entity's polygons.
    virtual void SetMass(float, int) {}
    virtual float GetMass() const { return 0; }

    /// Above 1 stands for friction without limit.
    virtual void SetFriction(float friction) { friction_ = friction > 1 ? FLT_MAX : friction; }
    virtual float GetFriction() const { return friction_; }
    /// Fractions of the speed lost per second; exactly 1 is kept as 0.9999.
    virtual void SetDamping(float linear, float angular);
    virtual float GetLinearDamping() const { return linear_damping_; }
    virtual float GetAngularDamping() const { return angular_damping_; }
    /// A limit that is not above 0 stays as it was.
    virtual void SetMaxSpeed(float linear, float angular);
    virtual float GetMaxLinearSpeed() const { return max_linear_speed_; }
    virtual float GetMaxAngularSpeed() const { return max_angular_speed_; }
    virtual void SetElasticity(float bounce, float minimum_speed);
    virtual float GetElasticity() const { return elasticity_; }
    virtual float GetMinBounceSpeed() const { return min_bounce_speed_; }

    virtual void SetGroup(int group) { group_ = group; }
    int GetGroup() const override { return group_; }

    /// Of the centre of mass, or of a point in the body's axes.
    virtual Vec3 GetVelocityAt(Vec3) const { return {}; }
    virtual void SetLinearVelocity(Vec3) {}
    virtual void SetAngularVelocity(Vec3) {}
    /// In the body's own axes, in radians a second.
    virtual Vec3 GetAngularVelocity() const { return {}; }

    virtual bool IsEnabled() const = 0;
    virtual void SetFiniteRotation(bool, Vec3) {}
    /// A corner of the shape's box in the world; bits 0, 1 and 2 choose the high side in x, y and z.
    Vec3 GetCorner(int corner) const;
    /// A world point in the body's axes.
    virtual Vec3 WorldToLocal(Vec3 point) const;

    virtual dBodyID GetOdeBody() const { return nullptr; }
    /// Makes the simulated pose both poses of the interpolation.
    virtual void ResetPoses() {}
    /// Water only: damps the surface at a point; a negative strength clears all obstructions.
    virtual void AddObstruction(float, Vec3) {}

    virtual void Save(ByteWriter& out) const;
    /// Reads a record written by Save. False for one that cannot be right, after which the body must be deleted.
    virtual bool Load(ByteReader& in);

    void AttachShape() override {}
    void Remove() override;

    /// Forgets the container, which is about to go or to be another's: the body is out of the world.
    virtual void Orphan() { container_ = nullptr; }
    bool IsOrphan() const { return container_ == nullptr; }
    /// The ODE world has gone, and with it the ODE body.
    virtual void ForgetOdeBody() {}

    /// The last collision pass in which the body met its neighbours; each pair of bodies is met by one of the two.
    uint32_t pass_mark = 0;

protected:
    void SetContainer(ModelContainer* container) { container_ = container; }
    /// The container that a saved record names, or null for one that the container block did not restore.
    static ModelContainer* FindContainer(uint32_t identity);

private:
    uint32_t id_;
    int32_t group_ = 1;
    float linear_damping_ = 0, angular_damping_ = 0;
    float max_linear_speed_ = FLT_MAX, max_angular_speed_ = FLT_MAX;
    float friction_ = 0;
    uint8_t reserved_ = 0;
    float elasticity_ = 0.5f, min_bounce_speed_ = 0;
    ModelContainer* container_;
};

/// The body of a physics entity; null for one without. Every IBody that an entity holds is one of the physics world's.
inline PhysicsBody* Body_Of(const ENTITY& entity) { return static_cast<PhysicsBody*>(entity.body); }

/// Sets the body counter, which saved games carry.
void Body_SetNextId(uint32_t next);

}  // namespace tesmar
