// The checks that the script functions for entities share.
#include "api/model_arguments.h"

#include "api/arguments.h"
#include "world/level/level.h"

namespace tesmar::api {

bool IsEntityArg(const ENTITY* entity) { return ValidArguments(entity != nullptr) && ValidEntity(entity); }

ENTITY* EntityOrLevel(ENTITY* entity) {
    if (!entity) return Level_IsLoaded() ? Level_State().entity : nullptr;
    return ValidEntity(entity) ? entity : nullptr;
}

}  // namespace tesmar::api
