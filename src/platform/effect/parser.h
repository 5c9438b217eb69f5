// Reads the frame of an effect: its parameters, samplers, techniques and passes. Functions are only passed over; they
// stay in the description's HLSL text, for the system's shader compiler.
#pragma once

#include <string_view>
#include <variant>

#include "platform/effect/description.h"

namespace tesmar::fx {

/// The effect that a preprocessed text describes, with its shaders not yet compiled; or its first error.
std::variant<Description, Error> Parse(std::string_view text);

}  // namespace tesmar::fx
