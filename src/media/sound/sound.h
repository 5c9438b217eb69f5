// SOUND, the script's sound object: one loaded file, played under play handles that only grow.
//
// A SOUND exists whether or not its file could be loaded and whether or not sound is on, so that scripts keep their
// pointers and every machine of a session numbers its sounds alike: peers name a sound by its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/vec.h"
#include "core/objects/handle.h"

namespace tesmar {

struct SoundChannel;

/// The kind of file that a SOUND holds.
enum class SoundKind : int32_t { kNone = 0, kWav = 2, kOgg = 5 };

struct SOUND {
    ObjectHandle handle;
    SOUND* next;
    const char* name;
    int32_t size;          ///< of the file that was loaded
    SoundChannel* record;  ///< null without sound, or after a failed load
    SoundKind kind;
};
static_assert(sizeof(SOUND) == 24 && offsetof(SOUND, size) == 12 && offsetof(SOUND, record) == 16);

/// Results of Sound_Create and Sound_Load.
enum : int { kSoundDone = 0, kSoundFailed = -1, kSoundNoMemory = -2 };

/// Whether the name ends in ".wav" or ".ogg", in any case.
bool Sound_IsSoundFile(std::string_view file);

/// Makes the SOUND of a file, or the named one afresh, and loads the file while sound is on. A file may be left out.
/// The SOUND, also after a failed load, is then Sound_Last().
int Sound_Create(const char* file, const char* name);

/// The SOUND that Sound_Create made or found last.
SOUND* Sound_Last();

/// Loads a file into a SOUND, replacing nothing: call Sound_FreeData first.
int Sound_Load(SOUND* sound, const char* file);

/// Stops and frees what the SOUND holds.
void Sound_FreeData(SOUND* sound);

/// Frees a SOUND, unless it is static, after everything that plays it or points to it has let go.
void Sound_Remove(SOUND* sound);

/// Removes every SOUND.
void Sound_FreeAll();

/// The SOUND of a number, as peers send it; null below 1 or for a number without a SOUND.
SOUND* Sound_ForHandle(uint32_t number);

/// Takes the next play handle; they only grow.
uint32_t Sound_TakePlayHandle();

/// The first play handle of a sound at an entity. A client plays the server's sounds at entities under the server's
/// handles, so these keep apart from those of snd_play and snd_loop, which count from 1 on every machine.
inline constexpr uint32_t kFirstEntityPlay = 0x0E000000;

/// Takes the next play handle of a sound at an entity; they only grow.
uint32_t Sound_TakeEntityPlayHandle();

/// Plays a SOUND once or looping; volume and balance in `var` percent. The play handle, or 0; `result` gets the same.
uint32_t Sound_Play(SOUND* sound, var volume, var balance, bool loop);

/// Plays a SOUND under a handle that the caller chose. The channel index + 1, 0 after an error, -1 without sound.
int Sound_PlayCore(SOUND* sound, var volume, uint32_t handle, var balance, bool loop);

/// Changes a playing handle; 0 leaves a part as it is.
void Sound_Tune(uint32_t handle, var volume, var frequency, var balance);

/// Mode of Sound_Play3D: a new one-shot, a new loop, or an update of one that plays.
enum class PlayMode : int { kUpdate = -1, kOnce = 0, kLoop = 1 };

/// Plays or moves a sound in the world; a null SOUND stops the handle. The channel index + 1, or 0.
int Sound_Play3D(SOUND* sound, uint32_t handle, var volume, const Vec3& position, const Vec3* velocity, float range,
                 PlayMode mode);

/// Once a frame: applies the volume variables to the mixer and counts the sounds that play.
void Sound_UpdateVolumes();

/// Whether sound is on: the switch of the options, and a device. Switches sound off for good without a device.
bool Sound_CheckEnabled();

/// The beep sound, or null.
SOUND* Sound_Beep();
void Sound_SetBeep(SOUND* sound);

/// A volume as the channels take it, under SOUND_VOL; levels.h has the balance.
int Sound_VolumeIndex(var volume);

/// Where the mixer's lines are set; each takes 0..1024. The owner of the mixer fills them.
struct MixerLines {
    void (*master)(int level) = [](int) {};
    void (*cd)(int level) = [](int) {};
    void (*midi)(int level) = [](int) {};
};
MixerLines& Sound_MixerLines();

/// Lets go of every SOUND, the play handles, the mixer lines and the listeners; for a new run of the engine.
void Sound_Reset();

/// Adds the SOUND statement to the definition loop.
void Wdl_AddSoundKeywords();

/// The two halves of a SOUND that a Quill program defines in place.
SOUND* Sound_CreateUnnamed(SOUND* storage, const char* name);
const char* Sound_InitFromText(const char* text, SOUND* sound);

/// Listeners for a SOUND that is about to be freed, so that nothing keeps it.
void Sound_AddRemoveListener(void (*listener)(SOUND* sound));

}  // namespace tesmar
