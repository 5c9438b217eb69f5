// Shader registers that a pass loads by hand, as in "VertexShaderConstant[0] = <matWorldViewProj>".
//
// The system's effect loads only the first register of such a state. So a longer list of numbers becomes a state for
// each register, and a longer parameter goes into a constant table in the shader, as a compiled shader has one.
#pragma once

#include "platform/effect/description.h"

namespace tesmar::fx {

/// Rewrites the states of every pass that load more than one register.
void SpreadRegisterStates(Description& effect);

/// The shader's code, with a constant table for its bindings if it has any.
Bytes CodeWithBindings(const Shader& shader);

}  // namespace tesmar::fx
