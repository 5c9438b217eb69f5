// The particle pool of a level, emission, and the update that runs the particle functions once a frame.
//
// The records of a level come from the level arena when it starts. Taken records go to the head of the live list, so
// the list runs from the newest to the oldest. The same pool carries decals and shadow decals, which hang in the chain
// of the entity or model that they lie on (an owner chain) and are drawn with it; the particle pass of a view skips
// them. A record is given back in the update that finds its life over, so a walk of the live list never meets a freed
// one.
#pragma once

#include <cstdint>
#include <span>

#include "base/vec.h"
#include "render/particle/particle_record.h"

namespace tesmar {

struct ModelRecord;

/// The most records that a level may have, whatever MAX_PARTICLES says.
inline constexpr int kMaxParticleRecords = 1048576;
/// An emission leaves this many records to decals.
inline constexpr int kParticleReserve = 10;

enum class EmitKind {
    kEffect,  ///< By a script: new-style when the count is 0 or less, classic otherwise.
    kPoint,   ///< A point of draw_point3d: `velocity` is its colour; data is alpha and size.
    kLine,    ///< A line of draw_line3d: `velocity` is its end; data is the two colour words.
};

struct ParticleEmission {
    EmitKind kind;
    void* function;
    int32_t count;
    Vec3 position;  ///< Engine axes, in units.
    VECTOR velocity;
    ENTITY* creator;  ///< Of an effect; may be null.
    var data[2];
};

/// Takes the level's pool from the arena, sized by MAX_PARTICLES. At the start of every level.
void Particle_Open();

/// Releases what the live records hold and forgets the pool. At the end of every level.
void Particle_Close();

/// A cleared free record, or null when the pool is exhausted.
ParticleRecord* Particle_Alloc();

/// Emits particles, and returns how many. Once the pool is exhausted it takes over the free-standing live records,
/// oldest last, without clearing them. Nothing is emitted without a level or while the game is frozen.
int Particle_Emit(const ParticleEmission& emission);

/// Ages and moves every particle and runs its function. Once a frame, after the scripts.
void Particle_Update();

/// The live records, newest first, for drawing; attached ones included.
ParticleRecord* Particle_First();

/// Ends every record of an owner chain at once: each leaves the chain and is freed by the next update.
void Particle_KillChain(ParticleRecord* first);

/// Takes an attached record out of its owner's chain; it keeps its life.
void Particle_Unlink(ParticleRecord& record);

/// Appends an attached record to the chain that starts at `first`.
void Particle_Attach(ParticleRecord*& first, ParticleRecord& record);

/// Releases a record's mesh and its list of source vertices.
void Particle_FreeMesh(ParticleRecord& record);

/// For an entity that is being removed: its particles no longer have it as their creator.
void Particle_ForgetCreator(ENTITY& entity);

}  // namespace tesmar
