#include "generated/api/particles.h"

#include <cstdlib>

#include "api/arguments.h"
#include "core/objects/engine_block.h"
#include "net/session.h"
#include "render/particle/particles.h"
#include "world/entity/entity_pool.h"

namespace tesmar::api {
namespace {

var Emit(void* function, var number, const VECTOR* position, const VECTOR* velocity) {
    if (!ValidPointers(position) || !ValidOrNull(velocity)) return 0;
    // Scripts emit new-style particles, whose function receives the particle.
    const ParticleEmission emission = {
        .kind = EmitKind::kEffect,
        .function = function,
        .count = -std::abs(Var_ToInt(number)),
        .position = Vec_VarToFloat(*position),
        .velocity = velocity ? *velocity : VECTOR{},
        .creator = Ent_IsEntity(engine.me) ? engine.me : nullptr,
        .data = {},
    };
    return Var_FromInt(Particle_Emit(emission));
}

}  // namespace

/// In a session the server's clients emit the same particles.
var effect(void* particle, var number, VECTOR* position, VECTOR* velocity) {
    const var emitted = Emit(particle, number, position, velocity);
    if (position)
        net::Net_SendEffect(particle, -std::abs(Var_ToInt(number)), *position, velocity ? *velocity : VECTOR{});
    return emitted;
}

var effect_local(void* particle, var number, VECTOR* position, VECTOR* velocity) {
    return Emit(particle, number, position, velocity);
}

}  // namespace tesmar::api
