// Writes a compiled effect in the fx_2_0 format, which has three sections:
//
// - a pool of names, types and values, which everything else addresses by offset;
// - the parameters, then the techniques with their passes and states, as counts and offsets into the pool;
// - what has a length of its own: strings by object number, then shader code and parameter names by the state they
//   belong to.
#pragma once

#include "base/bytes.h"
#include "platform/effect/description.h"

namespace tesmar::fx {

/// The first word of a compiled effect.
inline constexpr uint32_t kCompiledEffectTag = 0xFEFF0901;

/// The effect, whose shaders have their code, as D3DXCreateEffect loads it.
Bytes Write(const Description& effect);

}  // namespace tesmar::fx
