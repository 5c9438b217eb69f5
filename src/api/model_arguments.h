// How script functions name the vertices and bones of a model.
#pragma once

#include <algorithm>

#include "base/var.h"

namespace tesmar {
struct ENTITY;
}

namespace tesmar::api {

/// A number that scripts count from 1 as an index; anything below 1 gives 0.
inline int IndexArg(var number) { return std::max(Var_ToInt(number) - 1, 0); }

/// The index of the bone that a name, or a plain integer from 1 to 3999, stands for; -1 if there is none.
int Bone_Arg(const ENTITY& entity, const void* bone);

}  // namespace tesmar::api
