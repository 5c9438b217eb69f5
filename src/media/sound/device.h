// The layer over DirectSound: the device, the loaded sounds as SoundChannel records, and a fixed table of channels
// that play them.
//
// A loaded record owns its buffer description, wave format and samples. A channel is a copy of the record that it
// plays, so it shares those three and owns only its DirectSound buffers. Playing a record again on the channel that
// played it last reuses the channel's buffer and copies nothing.
#pragma once

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>

#include <dsound.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/vec.h"
#include "media/sound/levels.h"

namespace tesmar {

/// What the record's operations do; plugins see the same 28 bytes that a table of functions would fill.
enum class SoundState : uint32_t {
    kReset = 0,
    kLoaded = 1,    ///< with samples, but no buffer: the first play makes one
    kBuffered = 2,  ///< with a DirectSound buffer
};

/// Bits of SoundChannel::flags.
enum SoundFlag : uint32_t {
    kSoundPlaying = 0x1,
    kSoundSuspended = 0x2,  ///< stopped by Snd_StopAllBuffers
    kSoundHasBuffer = 0x4,
    kSoundPaused = 0x8,  ///< stopped by Snd_PauseHandle; the channel stays taken
    kSoundLowByte = 0xFF,
    kSoundLoop = 0x100,
    kSound3D = 0x200,  ///< placed in the world rather than at the listener's head
    kSoundModeMask = 0xFF00,
    kSoundLoadFailed = 0x10000,
    kSoundKeptBits = 0xFF0000,  ///< survive a reset
    kSoundSamples = 0x1000000,
    kSoundOwnRecord = 0x80000000,  ///< made by SndRec_New: only such records are played or freed
};

struct SoundChannel {
    SoundState state;
    uint32_t reserved[6];
    uint32_t flags;
    IDirectSoundBuffer* buffer;
    IDirectSound3DBuffer* buffer3d;
    int32_t attenuation;   ///< hundredths of a decibel, as last applied
    int32_t volume_index;  ///< as last given, before the limit
    DSBUFFERDESC* description;
    WAVEFORMATEX* format;
    uint32_t start_sequence;
    uint8_t* samples;
    uint32_t play_handle;  ///< 0 on a free channel and in a loaded record
    SoundChannel* link;    ///< in a loaded record the next one of the list; in a channel its source
};
static_assert(sizeof(SoundChannel) == 72 && offsetof(SoundChannel, flags) == 28);
static_assert(offsetof(SoundChannel, description) == 48 && offsetof(SoundChannel, samples) == 60);
static_assert(sizeof(DSBUFFERDESC) == 36 && sizeof(WAVEFORMATEX) == 18);

inline constexpr int kChannelCount = 32;

/// The attenuation for a volume index, which is first limited to 0..63: -10000 (silence) up to 0.
int32_t Snd_Attenuation(int volume_index);

/// The attenuation of a volume in `var` percent under a master volume in `var` percent.
int32_t Snd_PercentToAttenuation(var volume, var master);

// The device

/// Opens the device for the main window. 0, also when there is no device: the pointers then stay empty.
int Snd_Init(HWND window);

/// Releases every channel, the listener, the primary buffer and the device.
void Snd_ReleaseDevice();

/// Whether a device is open.
bool Snd_HasDevice();

/// The name of the device in use.
const char* Snd_DeviceName();

/// The last DirectSound result or loader fault, and its secondary word.
struct SoundError {
    int32_t result = 0;
    int32_t detail = 0;
};
SoundError& Snd_LastError();

/// Moves the listener; each part may be left out. Positions in engine axes, the pan in degrees.
void Snd_SetListener(const Vec3* position, const Vec3* velocity, const float* pan);

// Records

/// A cleared record in the reset state, or null when memory is out.
SoundChannel* SndRec_New();

/// Frees the record's description, format and samples and clears it, keeping bits 16-23 of its flags.
void SndRec_Reset(SoundChannel& record);

void SndRec_Link(SoundChannel& record);
void SndRec_Unlink(SoundChannel& record);

/// Makes the record's DirectSound buffer and fills it. False, with the result in Snd_LastError, if that fails.
bool SndRec_CreateBuffer(SoundChannel& record, uint32_t extra_flags);

/// Stops and releases the record's buffers, and leaves it loaded without a buffer.
void SndRec_ReleaseBuffers(SoundChannel& record);

/// Ends every channel that plays the record, then releases its buffers.
void SndRec_Silence(SoundChannel& record);

/// Silences the record, frees what it owns and the record itself. Does nothing to a record of another maker.
void SndRec_Free(SoundChannel* record);

// Channels. A play handle is any non-zero number that the caller picks.

/// Mode bits of Snd_PlayOnChannel.
enum : int { kPlayLoop = 1, kPlay3D = 2 };

/// Plays a loaded record under a handle: on the channel that plays the handle already, on a free one, or in place of
/// the oldest sound. The channel index, or -1.
int Snd_PlayOnChannel(SoundChannel* record, uint32_t handle, int volume_index, int balance_index, int mode);

/// The channel that plays a handle, or -1.
int Snd_ChannelOfHandle(uint32_t handle);

/// Ends the sound of a channel. False for a free channel or an index out of range.
bool Snd_StopChannel(int index);

/// Snd_StopChannel by handle; -1 when no channel plays it.
int Snd_StopHandle(uint32_t handle);

/// Changes a playing handle: volume and balance unless both are 0, and the frequency to the file's rate times
/// factor / 1024 unless the factor is 0. The channel index, or -1.
int Snd_TuneHandle(uint32_t handle, int volume_index, uint32_t frequency_factor, int balance_index);

/// Stops a handle where it is, or goes on from there. The channel index, or -1.
int Snd_PauseHandle(uint32_t handle);
int Snd_ResumeHandle(uint32_t handle);

/// Places a channel's sound in the world; the position and velocity may be left out.
void Snd_SetChannel3D(int index, const Vec3* position, const Vec3* velocity, float maximum_distance);

/// Whether the channel's buffer says it plays; a paused one does not.
bool Snd_ChannelPlaying(int index);
bool Snd_HandlePlaying(uint32_t handle);

/// Whether a handle still holds a channel: it plays, or it is paused.
bool Snd_HandleHeld(uint32_t handle);

/// How many channels play.
int Snd_CountPlaying();

/// Stops every buffer where it is, and marks the playing ones suspended.
void Snd_StopAllBuffers();

}  // namespace tesmar
