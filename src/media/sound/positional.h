// Sounds in the world: those that follow an entity, and the level's sound sources. Both play through Sound_Play3D and
// judge distance as the sum of the absolute differences from the ear, the camera of the last rendered frame. A
// sound's volume gives its range, and at most 16 entity sounds and 4 level sounds play at a time.
#pragma once

#include <cstdint>

#include "base/angle.h"
#include "base/vec.h"

namespace tesmar {

struct ENTITY;
struct SOUND;

inline constexpr int kEntitySoundSlots = 16;
inline constexpr int kLevelSoundSlots = 4;

/// Starts a sound on an entity; `volume` in percent, a negative handle loops. A one-shot beyond its range does not
/// start.
void EntSound_Play(ENTITY* entity, SOUND* sound, float volume, int32_t handle);

/// Where ent_playsound and ent_playloop go: to the session, which numbers the sound, plays it here and tells the
/// others. Without a session the sound plays here, under the next play handle.
struct EntitySoundHooks {
    int32_t (*forward)(ENTITY* entity, SOUND* sound, var volume, bool loop) = nullptr;
};
EntitySoundHooks& EntSound_Hooks();

/// Numbers an entity sound and plays it here, unless this is a dedicated server. The handle, negative for a loop.
int32_t EntSound_PlayHere(ENTITY* entity, SOUND* sound, var volume, bool loop);

/// Once for each listening view: moves the ear and the listener, then the sounds of entities and of the level.
void Sound_Listen(Vec3 position, Vec3 velocity, float pan);

/// Moves or ends the entity sounds; starts and stops level sounds by distance.
void EntSound_Update();
void LevelSound_Update();

/// Stops and frees the entity slots, the level slots, or those of one entity.
void EntSound_StopAll();
void LevelSound_StopAll();
void EntSound_StopFor(const ENTITY& entity);

/// Drops every slot that plays the SOUND, which is about to go.
void PositionalSound_Forget(const SOUND* sound);

/// Distance from the ear, as the slots judge it.
float Snd_EarDistance(const Vec3& position);

}  // namespace tesmar
