// Script functions for sounds. Play handles are plain integers in a var, as scripts have always kept them.
#include "generated/api/sound.h"

#include "api/arguments.h"
#include "core/objects/strings.h"
#include "media/sound/device.h"
#include "media/sound/positional.h"
#include "media/sound/sound.h"

namespace tesmar::api {
namespace {

// snd_stopall's bits, as the var values 1, 2 and 4.
constexpr var kStopLevelSounds = 0x400;
constexpr var kStopEntitySounds = 0x800;
// Outranks the other two bits: snd_stopall returns before it looks at them.
constexpr var kStopEverything = 0x1000;

/// Null passes: playing nothing gives 0 without an error.
bool ValidSoundOrNull(const SOUND* sound) { return !sound || ValidObject(sound, ObjectKind::kSound); }

// Keeps all 32 bits, so a handle that looks negative as a var comes back unchanged.
uint32_t HandleOf(var handle) { return static_cast<uint32_t>(handle); }

var Play(SOUND* sound, var volume, var balance, bool loop) {
    if (!ValidSoundOrNull(sound)) return 0;
    return static_cast<var>(Sound_Play(sound, volume, balance, loop));
}

var PlayOnEntity(ENTITY* entity, SOUND* sound, var volume, bool loop) {
    if (!ValidEntity(entity) || !ValidSoundOrNull(sound)) return 0;
    // If a forward hook is set, it takes over the whole call and its answer goes to the script;
    // the sound is then not played from here.
    const auto forward = EntSound_Hooks().forward;
    return forward ? forward(entity, sound, volume, loop) : EntSound_PlayHere(entity, sound, volume, loop);
}

}  // namespace

// Sound_Create answers with a status, not with the object, so Sound_Last must be asked directly
// afterwards, before another sound is created.
SOUND* snd_create(const void* file) {
    const char* name = Str_Arg(file);
    if (!name || !Sound_IsSoundFile(name)) return nullptr;
    // A SOUND whose file fails keeps its number, as it does on every other machine of a session.
    return Sound_Create(name, nullptr) == kSoundDone ? Sound_Last() : nullptr;
}

var snd_remove(SOUND* sound) {
    if (!ValidObject(sound, ObjectKind::kSound)) return 0;
    Sound_Remove(sound);
    return kDone;
}

// Either output may be null if the script does not want it. The samples output receives the
// address of the record's own field, not its content, so it must not be used once the record is
// gone.
var snd_buffer(SOUND* sound, void** description, void** samples) {
    // Unlike playing, this does not let a null sound pass, and a sound without a record gives 0.
    if (!ValidObject(sound, ObjectKind::kSound) || !sound->record) return 0;
    if (description) *description = sound->record->description;
    if (samples) *samples = &sound->record->samples;
    return kDone;
}

var snd_play(SOUND* sound, var volume, var balance) { return Play(sound, volume, balance, false); }

var snd_loop(SOUND* sound, var volume, var balance) { return Play(sound, volume, balance, true); }

var snd_tune(var handle, var volume, var frequency, var balance) {
    Sound_Tune(HandleOf(handle), volume, frequency, balance);
    return kDone;
}

var snd_stop(var handle) {
    Snd_StopHandle(HandleOf(handle));
    return kDone;
}

var snd_pause(var handle) { return Var_FromInt(Snd_PauseHandle(HandleOf(handle))); }

var snd_start(var handle) { return Var_FromInt(Snd_ResumeHandle(HandleOf(handle))); }

var snd_playing(var handle) { return Var_FromBool(Snd_HandlePlaying(HandleOf(handle))); }

// The bits can be added: mode 3 is 0x400 + 0x800 and stops both level and entity sounds, while 0
// stops nothing. The mode itself is the answer in each case.
var snd_stopall(var mode) {
    if (mode & kStopEverything) {
        Snd_StopAllBuffers();
        return mode;
    }
    if (mode & kStopLevelSounds) LevelSound_StopAll();
    if (mode & kStopEntitySounds) EntSound_StopAll();
    return mode;
}

var ent_playsound(ENTITY* entity, SOUND* sound, var volume) { return PlayOnEntity(entity, sound, volume, false); }

var ent_playloop(ENTITY* entity, SOUND* sound, var volume) { return PlayOnEntity(entity, sound, volume, true); }

}  // namespace tesmar::api
