// Joint handles are plain numbers, and so are the answers 1 and 0: scripts compare them with what phcon_add gave.
#include "generated/api/physics_joints.h"

#include <algorithm>
#include <optional>

#include "api/physics_arguments.h"
#include "physics/bodies/body.h"
#include "physics/joints/joints.h"

namespace tesmar::api {
namespace {

/// A vector that is left out counts as zero; none for a pointer that cannot be an address, which is "Empty pointer".
std::optional<JointParams> Params(const VECTOR* p1, const VECTOR* p2, const VECTOR* p3) {
    if (!ValidOrNull(p1, p2, p3)) return std::nullopt;
    const auto read = [](const VECTOR* v) { return v ? PhysVec(*v) : Vec3{}; };
    return JointParams{read(p1), read(p2), read(p3)};
}

}  // namespace

int phcon_add(var type, ENTITY* entity1, ENTITY* entity2) {
    PhysicsBody* first = ValidBody(entity1);
    if (!first) return 0;
    int kind = Var_ToInt(type);
    if (!ValidArguments(kind >= 1 && kind <= 4)) kind = std::clamp(kind, 1, 4);
    // Only a null second entity stands for the world: a joint to it would hold a body that the script meant to join
    // to an entity that is gone.
    if (entity2 && !ValidEntity(entity2)) return 0;
    PhysicsBody* second = entity2 ? Body_Of(*entity2) : nullptr;
    return Joint_Add(kind, Body_RigidOf(*entity1), second);
}

var phcon_remove(int handle) {
    Joint_Remove(static_cast<uint32_t>(handle));
    return kVarOne;
}

int phcon_setparams1(int handle, VECTOR* p1, VECTOR* p2, VECTOR* p3) {
    const std::optional<JointParams> params = Params(p1, p2, p3);
    return params && Joint_SetParams1(static_cast<uint32_t>(handle), *params);
}

int phcon_setparams2(int handle, VECTOR* p1, VECTOR* p2, VECTOR* p3) {
    const std::optional<JointParams> params = Params(p1, p2, p3);
    return params && Joint_SetParams2(static_cast<uint32_t>(handle), *params);
}

int phcon_setmotor(int handle, VECTOR* p1, VECTOR* p2, VECTOR* p3) {
    const std::optional<JointParams> params = Params(p1, p2, p3);
    return params && Joint_SetMotor(static_cast<uint32_t>(handle), *params);
}

int phcon_getposition(int handle, VECTOR* result) {
    if (!ValidArguments(Ptr_IsValid(result))) return 0;
    const std::optional<float> position = Joint_GetPosition(static_cast<uint32_t>(handle));
    if (!position) return 0;
    *result = Vec_FloatToVar({*position, 0, 0});
    return 1;
}

}  // namespace tesmar::api
