// Each function checks the entity, its container and its body, then its own arguments, and reads every vector before it
// changes anything. What changes a body wakes it.
#include "generated/api/physics_entities.h"

#include <algorithm>

#include "api/physics_arguments.h"
#include "collision/shapes/container.h"
#include "generated/errors.h"
#include "physics/bodies/body.h"
#include "physics/world/physics_world.h"

namespace tesmar::api {
namespace {

// Held as a var, like the argument, so a hull is tested before it is converted to an int.
constexpr var kLargestHull = 3 * kVarOne;
constexpr var kPercent = 100 * kVarOne;

// The setters and pushes end here, so that a resting body takes part again with its new values.
// phent_enable does without it, because this call can only switch a body on.
var Changed(PhysicsBody& body) {
    body.Enable(true);
    return kVarOne;
}

}  // namespace

// Used where an entity may have no body yet, and by the functions for the whole world. When it
// gives false the error is already raised, so the caller just returns 0.
bool ValidWorld() {
    if (Phys_IsEnabled()) return true;
    Err_RaiseInScript(kErrPhysicsNotEnabled);
    return false;
}

// Looks at the entity, its shape and its body in that order and raises the error for the first
// that is lacking. The last test does not return by itself: what Body_Of gives is passed on either
// way, so callers must test the pointer for null.
PhysicsBody* ValidBody(ENTITY* entity) {
    if (!ValidEntity(entity)) return nullptr;
    if (!entity->shape) {
        Err_RaiseInScript(kErrEmptyPointer);
        return nullptr;
    }
    if (!entity->body) Err_RaiseInScript(kErrNotPhysicsObject);
    return Body_Of(*entity);
}

// Whether the entity has a body splits the calls in two. With one, type 0 removes it and other
// types are errors; without one, 1 makes it rigid, 2 makes a wave and 0 is the error. To turn a
// rigid body into a wave, a script therefore calls type 0 first and type 2 after it.
var phent_settype(ENTITY* entity, var type, var hull) {
    if (!ValidWorld() || !ValidEntity(entity)) return 0;
    const int t = Var_ToInt(type);
    if (entity->body) {
        if (t != 0) {
            Err_RaiseInScript(kErrNotPhysicsObject);
            return 0;
        }
        Phys_RemoveBody(*entity);
        return kVarOne;
    }
    if (t == 0) {
        Err_RaiseInScript(kErrNotPhysicsObject);
        return 0;
    }
    if (t == 1) {
        // The hull matters for type 1 alone; with type 0 or 2 it is not even tested.
        if (!ValidArguments(hull >= 0 && hull <= kLargestHull)) return 0;
        return Phys_MakeRigid(*entity, Var_ToInt(hull)) ? kVarOne : 0;
    }
    if (t == 2) return Phys_MakeWave(*entity) ? kVarOne : 0;
    // Raises the argument error for an unknown type such as 3 or -1.
    ValidArguments(false);
    return 0;
}

// Makes the same wave body as type 2 of phent_settype, but has no way to remove one: an entity
// with a body of either kind is refused.
var phent_setwater(ENTITY* entity) {
    if (!ValidWorld() || !ValidEntity(entity)) return 0;
    if (entity->body) {
        Err_RaiseInScript(kErrNotPhysicsObject);
        return 0;
    }
    return Phys_MakeWave(*entity) ? kVarOne : 0;
}

var phent_setmass(ENTITY* entity, var mass, var hull) {
    PhysicsBody* body = ValidBody(entity);
    // The cast lets one comparison test both ends: a hull of -1 becomes 4294967295 and fails like
    // one that is too large.
    if (!body || !ValidArguments(static_cast<uint32_t>(hull) <= kLargestHull)) return 0;
    // A negative mass is reported but still applied as 0, while a wrong hull has ended the call
    // before the body changes.
    if (!ValidArguments(mass >= 0)) mass = 0;
    body->SetMass(PhysFloat(mass), Var_ToInt(hull));
    return Changed(*body);
}

var phent_setelasticity(ENTITY* entity, var elasticity, var minspeed) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    // The answer is not used: the error is raised once and the call goes on with clamped values.
    // An elasticity of 150 is reported and set as 100 / 100 = 1; 50 gives 0.5.
    ValidArguments(minspeed >= 0 && elasticity >= 0 && elasticity <= kPercent);
    body->SetElasticity(PhysFloat(std::clamp(elasticity, 0, kPercent)) / 100, PhysFloat(std::max(minspeed, 0)));
    return Changed(*body);
}

var phent_setfriction(ENTITY* entity, var friction) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    ValidArguments(friction >= 0);
    // A percentage without an upper limit: 250 gives 2.5. A negative value is reported and then
    // set as 0.
    body->SetFriction(PhysFloat(std::max(friction, 0)) / 100);
    return Changed(*body);
}

var phent_setmaxspeed(ENTITY* entity, var linear, var angular) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    ValidArguments(linear >= 0 && angular >= 0);
    body->SetMaxSpeed(PhysFloat(std::max(linear, 0)), PhysFloat(std::max(angular, 0)));
    return Changed(*body);
}

var phent_setdamping(ENTITY* entity, var linear, var angular) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    // Both values are tested together, so a call with two wrong ones raises a single error; each
    // is then clamped by itself.
    const auto inside = [](var value) { return value >= 0 && value <= kPercent; };
    ValidArguments(inside(linear) && inside(angular));
    body->SetDamping(PhysFloat(std::clamp(linear, 0, kPercent)) / 100,
                     PhysFloat(std::clamp(angular, 0, kPercent)) / 100);
    return Changed(*body);
}

var phent_enable(ENTITY* entity, var on) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    body->Enable(on != 0);
    // Runs on each call that switches on, even if the body was on before.
    if (on != 0) body->ResetPoses();
    return kVarOne;
}

var phent_setgroup(ENTITY* entity, var group) {
    // The group may be set before the entity has a body and while physics is not enabled; 0 is
    // refused.
    if (!ValidArguments(group != 0) || !ValidEntity(entity)) return 0;
    // Stored before the body is looked at, so the entity keeps the new group even if ValidBody
    // then fails and the answer is 0.
    entity->group = group;
    if (!entity->body) return kVarOne;
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    body->SetGroup(Var_ToInt(group));
    return Changed(*body);
}

var phent_getvelocity(ENTITY* entity, VECTOR* velocity, VECTOR* point) {
    PhysicsBody* body = ValidBody(entity);
    // A null point is allowed and read as the zero vector. Nothing changes, so the body is not
    // woken.
    if (!body || !ValidArguments(Ptr_IsValid(velocity)) || !ValidOrNull(point)) return 0;
    *velocity = Vec_FloatToVar(body->GetVelocityAt(point ? PhysVec(*point) : Vec3{}));
    return kVarOne;
}

var phent_getangvelocity(ENTITY* entity, VECTOR* velocity) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidArguments(Ptr_IsValid(velocity))) return 0;
    *velocity = Vec_FloatToVar(body->GetAngularVelocity());
    return kVarOne;
}

var phent_addforceglobal(ENTITY* entity, VECTOR* force, VECTOR* position) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(force, position)) return 0;
    body->AddForceAtPos(PhysVec(*force), PhysVec(*position));
    return Changed(*body);
}

var phent_addforcelocal(ENTITY* entity, VECTOR* force, VECTOR* position) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(force, position)) return 0;
    body->AddRelForceAtRelPos(PhysVec(*force), PhysVec(*position));
    return Changed(*body);
}

var phent_addcentralforce(ENTITY* entity, VECTOR* force) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(force)) return 0;
    body->AddForce(PhysVec(*force));
    return Changed(*body);
}

var phent_addvelcentral(ENTITY* entity, VECTOR* velocity) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(velocity)) return 0;
    // Sets the sum of old and added velocity directly, so it needs no frame time, unlike
    // AddVelocityOverFrame.
    body->SetLinearVelocity(body->GetVelocityAt({}) + PhysVec(*velocity));
    return Changed(*body);
}

/// The push that gives the change of velocity over one frame; none in a frame without time.
template <void (PhysicsBody::*push)(Vec3, Vec3)>
var AddVelocityOverFrame(ENTITY* entity, VECTOR* velocity, VECTOR* position) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(velocity, position)) return 0;
    const float frame = Phys_FrameTime();
    // Force is mass times velocity over time: with mass 2, velocity 3 and a frame of 0.02 the push
    // is 3 * (2 / 0.02) = 300. The test avoids a division by zero; without a push the body is
    // still woken and the answer is 1.
    if (frame > 0) (body->*push)(PhysVec(*velocity) * (body->GetMass() / frame), PhysVec(*position));
    return Changed(*body);
}

var phent_addvelglobal(ENTITY* entity, VECTOR* velocity, VECTOR* position) {
    return AddVelocityOverFrame<&PhysicsBody::AddForceAtPos>(entity, velocity, position);
}

var phent_addvellocal(ENTITY* entity, VECTOR* velocity, VECTOR* position) {
    return AddVelocityOverFrame<&PhysicsBody::AddRelForceAtRelPos>(entity, velocity, position);
}

var phent_addtorqueglobal(ENTITY* entity, VECTOR* torque) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(torque)) return 0;
    body->AddTorque(PhysVec(*torque));
    return Changed(*body);
}

var phent_addtorquelocal(ENTITY* entity, VECTOR* torque) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(torque)) return 0;
    body->AddRelTorque(PhysVec(*torque));
    return Changed(*body);
}

var phent_clearvelocity(ENTITY* entity) {
    PhysicsBody* body = ValidBody(entity);
    if (!body) return 0;
    body->SetLinearVelocity({});
    body->SetAngularVelocity({});
    return Changed(*body);
}

var phent_makelocal(ENTITY* entity, VECTOR* result, VECTOR* point) {
    PhysicsBody* body = ValidBody(entity);
    // Both arguments may be the same vector, as the point is converted before the result is
    // written.
    if (!body || !ValidPointers(result, point)) return 0;
    *result = Vec_FloatToVar(body->WorldToLocal(PhysVec(*point)));
    return kVarOne;
}

var phent_getbounds(ENTITY* entity, var corner, VECTOR* result) {
    PhysicsBody* body = ValidBody(entity);
    if (!body || !ValidPointers(result)) return 0;
    const int index = Var_ToInt(corner);
    // The eight corners are 0 to 7; a negative index becomes a huge unsigned number and is refused
    // too.
    if (!ValidArguments(static_cast<uint32_t>(index) <= 7)) return 0;
    *result = Vec_FloatToVar(body->GetCorner(index));
    return kVarOne;
}

var phent_addobstruction(ENTITY* entity, var strength, VECTOR* position) {
    if (!ValidEntity(entity)) return 0;
    if (!entity->shape) {
        Err_RaiseInScript(kErrEmptyPointer);
        return 0;
    }
    PhysicsBody* body = Body_Of(*entity);
    // ValidBody would raise its own error for a lacking body; testing here lets that case and a
    // body of another kind share one.
    if (!body || body->GetKind() != BodyKind::kWave) {
        Err_RaiseInScript(kErrNotPhysicsObject);
        return 0;
    }
    if (!ValidPointers(position)) return 0;
    body->AddObstruction(PhysFloat(strength), PhysVec(*position));
    return kVarOne;
}

}  // namespace tesmar::api
