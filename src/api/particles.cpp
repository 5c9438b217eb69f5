#include "generated/api/particles.h"

#include <cstdlib>

#include "api/arguments.h"
#include "core/objects/engine_block.h"
#include "core/state.h"
#include "net/session.h"
#include "render/particle/particles.h"
#include "world/entity/entity_pool.h"

namespace tesmar::api {
namespace {

/// A particle needs its function and a place; a velocity may be left out.
bool ValidEmission(void* function, const VECTOR* position, const VECTOR* velocity) {
    return ValidArguments(function != nullptr) && ValidPointers(position) && ValidOrNull(velocity);
}

var Emit(void* function, var number, const VECTOR& position, const VECTOR* velocity) {
    // Scripts emit new-style particles, whose function receives the particle.
    const ParticleEmission emission = {
        .kind = EmitKind::kEffect,
        .function = function,
        .count = -std::abs(Var_ToInt(number)),
        .position = Vec_VarToFloat(position),
        .velocity = velocity ? *velocity : VECTOR{},
        .creator = Ent_IsEntity(engine.me) ? engine.me : nullptr,
        .data = {},
    };
    return Var_FromInt(Particle_Emit(emission));
}

}  // namespace

/// In a session the server's clients emit the same particles.
var effect(void* particle, var number, VECTOR* position, VECTOR* velocity) {
    if (!ValidEmission(particle, position, velocity)) return 0;
    // A dedicated server shows nothing: its clients emit the particles.
    const var emitted = Engine_IsDedicatedServer() ? 0 : Emit(particle, number, *position, velocity);
    net::Net_SendEffect(particle, -std::abs(Var_ToInt(number)), *position, velocity ? *velocity : VECTOR{});
    return emitted;
}

var effect_local(void* particle, var number, VECTOR* position, VECTOR* velocity) {
    return ValidEmission(particle, position, velocity) ? Emit(particle, number, *position, velocity) : 0;
}

}  // namespace tesmar::api
