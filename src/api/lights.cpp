#include "generated/api/lights.h"

#include "api/arguments.h"
#include "render/light/lights.h"

namespace tesmar::api {

ENTITY* ent_nextlight(ENTITY* entity, var number) {
    if (!ValidEntity(entity)) return nullptr;
    return Ent_NextLight(*entity, Var_ToInt(number));
}

}  // namespace tesmar::api
