// Entity slots are freed as soon as their sound has stopped; level slots only when their source leaves its range or a
// nearer one takes the slot, at most one replacement a frame, so that sources at the edge do not flicker.
#include "media/sound/positional.h"

#include <array>
#include <cmath>

#include "core/state.h"
#include "media/sound/device.h"
#include "media/sound/sound.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

// Keeps the sounds of entities and of the level in two small slot tables and plays them through
// Sound_Play3D. EntSound_Play fills an entity slot, while level sources get theirs in
// LevelSound_Update, chosen by distance. Sound_Listen drives the updates: it stores the ear, then
// has both tables moved, freed or refilled against it. Slots hold plain pointers to entities,
// SOUNDs and level sources, so EntSound_StopFor, PositionalSound_Forget and LevelSound_StopAll
// have to run before these go.
constexpr float kRangePerPercent = 10;
constexpr float kMaximumDistanceShare = 0.7f;
constexpr float kLevelSoundHorizon = 5000;
constexpr float kLoudest = 100;

struct EntitySlot {
    ENTITY* entity = nullptr;
    float volume = 0;
    float range = 0;
    int32_t handle = 0;
    SOUND* sound = nullptr;  ///< null for a free slot
};

struct LevelSlot {
    LevelSound* source = nullptr;
    float distance = 0;
};

struct Positional {
    Vec3 ear{};
    std::array<EntitySlot, kEntitySoundSlots> entity_slots{};
    std::array<LevelSlot, kLevelSoundSlots> level_slots{};
} positional;

/// A level source plays under its own address, which no script handle can take.
uint32_t HandleOf(const LevelSound* source) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(source)); }

// Movement between the last two history entries, per unit of the history's time: 10 units in a
// step of 0.5 give 20. A step of 0.001 or less gives no velocity, as dividing by it would fail or
// yield huge values.
Vec3 VelocityOf(const ENTITY& entity) {
    constexpr float kShortestStep = 0.001f;
    const History<Vec3>& history = entity.pos_history;
    const float step = history.time - history.previous_time;
    if (std::fabs(step) <= kShortestStep) return {};
    const Vec3 moved = history.value - history.previous_value;
    return {moved.x / step, moved.y / step, moved.z / step};
}

void StopSlot(EntitySlot& slot) {
    Sound_Play3D(nullptr, static_cast<uint32_t>(slot.handle), 0, {}, nullptr, 0, PlayMode::kOnce);
    slot = {};
}

void UpdateSlot3D(EntitySlot& slot, bool update) {
    const Vec3 velocity = VelocityOf(*slot.entity);
    // A loop is sent as kLoop every time, because Sound_Play3D moves a loop that has a channel and
    // starts one that has none. A one-shot must be sent as kUpdate while it plays, since kOnce
    // would start it over.
    const PlayMode mode = slot.handle < 0 ? PlayMode::kLoop : update ? PlayMode::kUpdate : PlayMode::kOnce;
    Sound_Play3D(slot.sound, static_cast<uint32_t>(slot.handle), Var_FromFloat(slot.volume), slot.entity->float_pos,
                 &velocity, slot.range * kMaximumDistanceShare, mode);
}

/// The first free slot; else the farthest one that is at least as far as `distance`; else none.
EntitySlot* ChooseSlot(float distance) {
    EntitySlot* farthest = nullptr;
    float farthest_distance = 0;
    for (EntitySlot& slot : positional.entity_slots) {
        if (!slot.sound) return &slot;
        const float slot_distance = Snd_EarDistance(slot.entity->float_pos);
        // Of the slots no nearer than the new sound the farthest wins, on a tie the later one.
        // With all slots taken at 300 or 800, a sound at 500 gets one at 800, and a sound at 900
        // gets none.
        if (slot_distance >= distance && (!farthest || slot_distance >= farthest_distance)) {
            farthest = &slot;
            farthest_distance = slot_distance;
        }
    }
    return farthest;
}

void StopLevelSlot(LevelSlot& slot) {
    Sound_Play3D(nullptr, HandleOf(slot.source), 0, {}, nullptr, 0, PlayMode::kOnce);
    slot = {};
}

void StartLevelSource(LevelSlot& slot, LevelSound& source, float distance) {
    slot = {&source, distance};
    Sound_Play3D(source.sound, HandleOf(&source), Var_FromFloat(source.volume), source.position, nullptr, source.range,
                 PlayMode::kLoop);
}

bool OccupiesSlot(const LevelSound& source) {
    for (const LevelSlot& slot : positional.level_slots) {
        if (slot.source == &source) return true;
    }
    return false;
}

std::span<LevelSound> LevelSources() {
    const LevelRecord* record = Level_State().record;
    return record ? record->sounds : std::span<LevelSound>();
}

}  // namespace

float Snd_EarDistance(const Vec3& position) {
    const Vec3& ear = positional.ear;
    return std::fabs(position.x - ear.x) + std::fabs(position.y - ear.y) + std::fabs(position.z - ear.z);
}

void EntSound_Play(ENTITY* entity, SOUND* sound, float volume, int32_t handle) {
    if (!entity) return;
    // Taken from the volume before it is capped at 100: volume 50 reaches 500, while volume 200 is
    // stored as 100 but reaches 2000.
    const float range = volume * kRangePerPercent;
    const float distance = Snd_EarDistance(entity->float_pos);
    // Loops, with their negative handles, take a slot even out of range, so they are already there
    // when the ear comes near.
    if (handle > 0 && range < distance) return;
    EntitySlot* slot = ChooseSlot(distance);
    if (!slot) return;
    if (slot->sound) StopSlot(*slot);
    *slot = {entity, std::min(volume, kLoudest), range, handle, sound};
    if (sound) UpdateSlot3D(*slot, false);
}

EntitySoundHooks& EntSound_Hooks() {
    static EntitySoundHooks hooks;
    return hooks;
}

int32_t EntSound_PlayHere(ENTITY* entity, SOUND* sound, var volume, bool loop) {
    const auto number = static_cast<int32_t>(Sound_TakeEntityPlayHandle());
    // The sign alone marks a loop. The number is taken on a dedicated server too, which plays
    // nothing but still returns the handle.
    const int32_t handle = loop ? -number : number;
    if (!Engine_IsDedicatedServer()) EntSound_Play(entity, sound, Var_ToFloat(volume), handle);
    return handle;
}

void Sound_Listen(Vec3 position, Vec3 velocity, float pan) {
    // Set first, since both updates measure their distances from it.
    positional.ear = position;
    Snd_SetListener(&position, &velocity, &pan);
    LevelSound_Update();
    EntSound_Update();
}

void EntSound_Update() {
    for (EntitySlot& slot : positional.entity_slots) {
        if (!slot.sound) continue;
        // Only one-shots are stopped by distance. A loop is left running however far away the ear
        // is.
        if (slot.handle > 0 && Snd_EarDistance(slot.entity->float_pos) > slot.range) {
            StopSlot(slot);
        } else if (Snd_HandlePlaying(static_cast<uint32_t>(slot.handle))) {
            UpdateSlot3D(slot, true);
        } else if (!Snd_HandleHeld(static_cast<uint32_t>(slot.handle))) {
            // The handle has neither a playing nor a held channel, so the sound has ended and only
            // the slot is left to clear.
            slot = {};
        }
    }
}

void LevelSound_Update() {
    // Starts at 5000 and grows to the farthest source that still plays, so a source nearer than
    // that one is not ruled out here.
    float horizon = kLevelSoundHorizon;
    float farthest = 0;
    LevelSlot* replaceable = nullptr;
    for (LevelSlot& slot : positional.level_slots) {
        if (!slot.source) continue;
        const float distance = Snd_EarDistance(slot.source->position);
        if (distance > slot.source->range) {
            StopLevelSlot(slot);
            continue;
        }
        slot.distance = distance;
        horizon = std::max(horizon, distance);
        if (distance > farthest) {
            farthest = distance;
            replaceable = &slot;
        }
    }
    for (LevelSound& source : LevelSources()) {
        const float distance = Snd_EarDistance(source.position);
        if (!source.sound || distance > horizon || distance > source.range || OccupiesSlot(source)) continue;
        LevelSlot* empty = nullptr;
        for (LevelSlot& slot : positional.level_slots) {
            if (!slot.source && !empty) empty = &slot;
        }
        // An empty slot goes first. Otherwise the new source must be strictly nearer than the
        // farthest playing one: at 400 it replaces one at 600, but not one at 400.
        if (empty) {
            StartLevelSource(*empty, source, distance);
        } else if (replaceable && replaceable->distance > distance) {
            StopLevelSlot(*replaceable);
            StartLevelSource(*replaceable, source, distance);
            replaceable = nullptr;
        }
    }
}

void EntSound_StopAll() {
    for (EntitySlot& slot : positional.entity_slots) {
        if (slot.sound) StopSlot(slot);
        slot = {};
    }
}

void LevelSound_StopAll() {
    for (LevelSlot& slot : positional.level_slots) {
        if (slot.source) StopLevelSlot(slot);
    }
}

void EntSound_StopFor(const ENTITY& entity) {
    for (EntitySlot& slot : positional.entity_slots) {
        if (slot.entity == &entity && slot.sound) StopSlot(slot);
        if (slot.entity == &entity) slot = {};
    }
}

void PositionalSound_Forget(const SOUND* sound) {
    for (EntitySlot& slot : positional.entity_slots) {
        if (slot.sound == sound) StopSlot(slot);
    }
    // The level slots are checked before the sources lose their SOUND, because the check reads it
    // through the source. LevelSound_Update then passes over a source whose SOUND is null.
    for (LevelSlot& slot : positional.level_slots) {
        if (slot.source && slot.source->sound == sound) StopLevelSlot(slot);
    }
    for (LevelSound& source : LevelSources()) {
        if (source.sound == sound) source.sound = nullptr;
    }
}

}  // namespace tesmar
