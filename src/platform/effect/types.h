// The types that an effect has without declaring them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/effect/description.h"

namespace tesmar::fx {

/// The type named "float", "int3", "half4x4", "texture", "sampler2D" and so on.
std::optional<Type> BuiltInType(std::string_view name);

}  // namespace tesmar::fx
