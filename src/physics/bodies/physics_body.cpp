/*
 * Keeps the settings common to all bodies, numbers bodies from one shared counter, and reaches
 * entity and shape through the container; without one the answers are null or zero vectors. Save
 * and Load must handle the same fields in the same order. Load finds the container again by its
 * identity and moves the counter beyond the body's number.
 */
#include "physics/bodies/physics_body.h"

#include <algorithm>
#include <cmath>

#include "collision/shapes/container.h"
#include "physics/world/physics_world.h"

namespace tesmar {
namespace {

constexpr float kMostDamping = 0.9999f;

uint32_t next_body_id = 1;

}  // namespace

void Body_SetNextId(uint32_t next) { next_body_id = next; }

PhysicsBody::PhysicsBody(ModelContainer* container) : id_(next_body_id++), container_(container) {}

ENTITY* PhysicsBody::GetEntity() const { return container_ ? &container_->GetEntity() : nullptr; }

void PhysicsBody::SetDamping(float linear, float angular) {
    linear_damping_ = linear == 1 ? kMostDamping : linear;
    angular_damping_ = angular == 1 ? kMostDamping : angular;
}

void PhysicsBody::SetMaxSpeed(float linear, float angular) {
    // A NaN fails the comparison too and leaves the limit alone.
    if (linear > 0) max_linear_speed_ = linear;
    if (angular > 0) max_angular_speed_ = angular;
}

void PhysicsBody::SetElasticity(float bounce, float minimum_speed) {
    elasticity_ = bounce;
    min_bounce_speed_ = minimum_speed;
}

Vec3 PhysicsBody::GetCorner(int corner) const {
    return container_ ? container_->GetActiveShape().GetCorner(corner) : Vec3{};
}

Vec3 PhysicsBody::WorldToLocal(Vec3 point) const {
    return container_ ? container_->GetActiveShape().WorldToLocal(point) : Vec3{};
}

void PhysicsBody::Remove() {
    if (ENTITY* entity = GetEntity()) Phys_RemoveBody(*entity);
}

void PhysicsBody::Save(ByteWriter& out) const {
    out.U32(next_body_id);
    out.U32(id_);
    out.I32(group_);
    // With the three integers before and the fields after, a record takes 12 + 20 + 1 + 8 + 4 = 45
    // bytes, which is kBodyRecordSize.
    for (float value : {linear_damping_, angular_damping_, max_linear_speed_, max_angular_speed_, friction_}) {
        out.Write(value);
    }
    out.U8(reserved_);
    out.Write(elasticity_);
    out.Write(min_bounce_speed_);
    out.U32(container_ ? container_->GetIdentity() : 0);
}

bool PhysicsBody::Load(ByteReader& in) {
    const uint32_t counter = in.U32();
    id_ = in.U32();
    group_ = in.I32();
    linear_damping_ = in.F32();
    angular_damping_ = in.F32();
    max_linear_speed_ = in.F32();
    max_angular_speed_ = in.F32();
    friction_ = in.F32();
    reserved_ = in.U8();
    elasticity_ = in.F32();
    min_bounce_speed_ = in.F32();
    container_ = FindContainer(in.U32());
    for (float value : {linear_damping_, angular_damping_, friction_, elasticity_, min_bounce_speed_}) {
        if (!std::isfinite(value)) in.Fail();
    }
    // The negated comparisons reject NaN as well as negative limits, while infinity passes as a
    // limit.
    if (!(max_linear_speed_ >= 0) || !(max_angular_speed_ >= 0) || id_ == 0 || counter == 0) in.Fail();
    // A record that names a container already holding a body is refused. Clearing the pointer
    // leaves an orphan, whose Remove does nothing.
    if (!in.Ok() || !container_ || container_->GetBody()) {
        container_ = nullptr;
        return false;
    }
    // With the counter at 3, a saved counter of 5 and an id of 7, the next body gets 8.
    next_body_id = std::max({next_body_id, counter, id_ + 1});
    return true;
}

ModelContainer* PhysicsBody::FindContainer(uint32_t identity) {
    for (const ModelContainer& container : Container_List()) {
        // Save writes 0 for a body without a container, so 0 must match none.
        if (identity != 0 && container.GetIdentity() == identity) return const_cast<ModelContainer*>(&container);
    }
    return nullptr;
}

}  // namespace tesmar
