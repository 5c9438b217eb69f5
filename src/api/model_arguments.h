// How script functions name entities, and the vertices and bones of their models.
#pragma once

#include <algorithm>

#include "base/var.h"

namespace tesmar {
struct ENTITY;
}

namespace tesmar::api {

/// "Invalid arguments" for null, and for an object that is no entity.
bool IsEntityArg(const ENTITY* entity);

/// The entity, or for null the level's. Null without a level, and after an error for an object that is no entity.
ENTITY* EntityOrLevel(ENTITY* entity);

/// A number that scripts count from 1 as an index; anything below 1 gives 0.
inline int IndexArg(var number) { return std::max(Var_ToInt(number) - 1, 0); }

/// The index of the bone that a name, or a plain integer from 1 to 3999, stands for; -1 if there is none.
int Bone_Arg(const ENTITY& entity, const void* bone);

}  // namespace tesmar::api
