// Loaded records and the channel table. A record's state stands for the table of operations that a plugin would find
// in its first words: what play, stop and volume do depends on whether the record has a buffer yet.
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/memory/heap.h"
#include "core/objects/engine_block.h"
#include "media/sound/device.h"
#include "media/sound/sound_state.h"

namespace tesmar {
namespace {

constexpr uint32_t kLowestFrequency = 100;
constexpr uint32_t kHighestFrequency = 200000;
constexpr float kHeadDistance = 0.2f;  // where a sound that is not placed in the world sits, in front of the head
constexpr float kBalanceStep = 0.01f;

bool IsPlaying(IDirectSoundBuffer* buffer) {
    DWORD status = 0;
    return buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

DWORD LoopFlag(const SoundChannel& record) { return record.flags & kSoundLoop ? DSBPLAY_LOOPING : 0; }

bool ValidChannel(int index) { return index >= 0 && index < sound_device.channel_count; }

SoundChannel& ChannelAt(int index) { return sound_device.channels[index]; }

/// The record's place in the channel table, or -1 for a loaded record.
int ChannelIndexOf(const SoundChannel& record) {
    const SoundChannel* first = sound_device.channels.data();
    if (std::less<>{}(&record, first) || !std::less<>{}(&record, first + kChannelCount)) return -1;
    return static_cast<int>(&record - first);
}

/// A sound that is not placed in the world sits just in front of the listener's head, as far to the side as its
/// balance index says. It is placed in the world from where the listener stands and looks rather than in the
/// head-relative mode, which the system this runs on does not turn with the listener; moving with the listener, it
/// has no Doppler shift.
void PlaceAtHead(IDirectSound3DBuffer* buffer3d, int balance_index, DWORD apply) {
    const ListenerFrame& listener = sound_device.listener_frame;
    const D3DVECTOR& front = listener.front;
    const D3DVECTOR right{front.z, 0, -front.x};  // top times front, with the top straight up
    const float side = static_cast<float>(balance_index) * kBalanceStep;
    buffer3d->SetPosition(listener.position.x + right.x * side + front.x * kHeadDistance,
                          listener.position.y + right.y * side + front.y * kHeadDistance,
                          listener.position.z + right.z * side + front.z * kHeadDistance, apply);
    buffer3d->SetVelocity(listener.velocity.x, listener.velocity.y, listener.velocity.z, apply);
}

/// A buffer that was placed in the world, and now plays at the head, hears no distance again.
void ForgetWorldPlace(IDirectSound3DBuffer* buffer3d) {
    buffer3d->SetMinDistance(DS3D_DEFAULTMINDISTANCE, DS3D_IMMEDIATE);
    buffer3d->SetMaxDistance(DS3D_DEFAULTMAXDISTANCE, DS3D_IMMEDIATE);
}

// The operations of a buffered record

void Buffer_Play(SoundChannel& record) {
    if (IsPlaying(record.buffer)) {
        record.buffer->Stop();
        record.buffer->SetCurrentPosition(0);
    }
    record.buffer->Play(0, 0, LoopFlag(record));
    record.start_sequence = ++sound_device.start_counter;
    record.flags = (record.flags | kSoundPlaying) & ~(kSoundSuspended | kSoundPaused);
}

void Buffer_Stop(SoundChannel& record) {
    record.buffer->Stop();
    record.buffer->SetCurrentPosition(0);
    record.flags &= ~(kSoundPlaying | kSoundSuspended | kSoundPaused);
}

/// Once a run, the mode that the system reports for a sound at the head.
void LogHeadMode(IDirectSound3DBuffer* buffer) {
    DWORD mode = 0;
    if (std::exchange(sound_device.mode_logged, true) || FAILED(buffer->GetMode(&mode))) return;
    Diag_Printf(mode == DS3DMODE_HEADRELATIVE ? "\nHEADRELATIVE sound: %d" : "\nHEADABSOLUTE sound: %d",
                static_cast<int>(mode));
}

void Buffer_SetVolume(SoundChannel& record, int volume_index, int balance_index) {
    record.volume_index = volume_index;
    record.attenuation = Snd_Attenuation(volume_index);
    record.buffer->SetVolume(record.attenuation);
    if (!record.buffer3d || (record.flags & kSound3D)) return;
    if (const int index = ChannelIndexOf(record); index >= 0) sound_device.balances[index] = balance_index;
    PlaceAtHead(record.buffer3d, balance_index, DS3D_IMMEDIATE);
    LogHeadMode(record.buffer3d);
}

void ReleaseBuffer(SoundChannel& record) {
    if (!record.buffer) return;
    if (record.flags & kSoundPlaying) record.buffer->Stop();
    if (record.buffer3d) record.buffer3d->Release();
    if (engine.pdsbs == record.buffer) engine.pdsbs = nullptr;
    record.buffer->Release();
    record.buffer = nullptr;
    record.buffer3d = nullptr;
    --sound_device.buffers_created;
    record.flags &= ~kSoundHasBuffer;
}

SoundChannel* OldestBuffered() {
    SoundChannel* oldest = nullptr;
    for (SoundChannel* record = sound_device.records; record; record = record->link) {
        if (record->buffer && (!oldest || record->start_sequence < oldest->start_sequence)) oldest = record;
    }
    return oldest;
}

/// The first play of a loaded record that is not on a channel: makes its buffer, in software, and if the device has
/// no room for one more, evicts the buffer that was started longest ago.
void Loaded_Play(SoundChannel& record) {
    if (!(record.flags & kSoundSamples)) return;
    bool made = SndRec_CreateBuffer(record, DSBCAPS_LOCSOFTWARE);
    if (!made) {
        if (SoundChannel* oldest = OldestBuffered()) {
            SndRec_ReleaseBuffers(*oldest);
            made = SndRec_CreateBuffer(record, DSBCAPS_LOCSOFTWARE);
        }
    }
    if (!made) return Err_Raise(kErrPlaySound, "");
    Buffer_Play(record);
}

// The operations by state

void Rec_Play(SoundChannel& record) {
    if (record.state == SoundState::kBuffered) return Buffer_Play(record);
    if (record.state == SoundState::kLoaded) Loaded_Play(record);
}

void Rec_Stop(SoundChannel& record) {
    if (record.state == SoundState::kBuffered) Buffer_Stop(record);
}

void Rec_SetVolume(SoundChannel& record, int volume_index, int balance_index) {
    if (record.state == SoundState::kBuffered) Buffer_SetVolume(record, volume_index, balance_index);
}

/// Takes a channel back to free. Its description, format and samples belong to its source.
void ClearChannel(SoundChannel& channel) {
    ReleaseBuffer(channel);
    channel = {};
}

void ReleaseChannelsOf(const SoundChannel& record) {
    for (SoundChannel& channel : sound_device.channels) {
        if (channel.link == &record && channel.buffer) ClearChannel(channel);
    }
}

/// The channel that plays the handle already, a free one, or one whose one-shot has ended; otherwise the one-shot
/// started longest ago, else the oldest loop. -1 when there is no channel at all.
int ChooseChannel(uint32_t handle) {
    int oldest_shot = -1;
    int oldest_loop = -1;
    for (int index = 0; index < sound_device.channel_count; ++index) {
        SoundChannel& channel = ChannelAt(index);
        if (channel.play_handle == 0 || channel.play_handle == handle) return index;
        int& oldest = channel.flags & kSoundLoop ? oldest_loop : oldest_shot;
        if (!(channel.flags & kSoundLoop) && !(channel.flags & kSoundPaused) && !IsPlaying(channel.buffer)) {
            channel.play_handle = 0;
            return index;
        }
        if (oldest < 0 || channel.start_sequence < ChannelAt(oldest).start_sequence) oldest = index;
    }
    return oldest_shot >= 0 ? oldest_shot : oldest_loop;
}

void SetModeBits(SoundChannel& channel, int mode) {
    channel.flags &= ~(kSoundLoop | kSound3D);
    if (mode & kPlayLoop) channel.flags |= kSoundLoop;
    if (mode & kPlay3D) channel.flags |= kSound3D;
}

/// Restarts the channel's own buffer, at the file's rate, since an earlier tune may have changed it. Every buffer has
/// 3D control, so it serves a sound at the head as well as one in the world, and it takes any sound of its format and
/// length: making a buffer anew, or releasing one, while others play waits on the system's mixer, for most of a second
/// when 32 play.
void Replay(SoundChannel& channel, uint32_t handle, int volume_index, int balance_index, int mode) {
    Rec_Stop(channel);
    const bool was_placed = channel.flags & kSound3D;
    SetModeBits(channel, mode);
    if (was_placed && !(channel.flags & kSound3D) && channel.buffer3d) ForgetWorldPlace(channel.buffer3d);
    channel.play_handle = handle;
    channel.buffer->SetFrequency(channel.format->nSamplesPerSec);
    Rec_SetVolume(channel, volume_index, balance_index);
    Rec_Play(channel);
}

/// Whether the channel's buffer can take the record's samples in place: they have its format and its length.
bool FitsBuffer(const SoundChannel& channel, const SoundChannel& record) {
    return channel.buffer && channel.description && channel.format && record.description && record.format &&
           record.samples && channel.description->dwBufferBytes == record.description->dwBufferBytes &&
           std::memcmp(channel.format, record.format, sizeof(WAVEFORMATEX)) == 0;
}

/// Copies the record's samples into the channel's buffer, which from then on plays that record.
bool Refill(SoundChannel& channel, SoundChannel& record) {
    Rec_Stop(channel);
    const DWORD length = record.description->dwBufferBytes;
    void* bytes = nullptr;
    DWORD size = 0;
    if (FAILED(channel.buffer->Lock(0, length, &bytes, &size, nullptr, nullptr, 0))) return false;
    std::memcpy(bytes, record.samples, std::min(size, length));
    channel.buffer->Unlock(bytes, size, nullptr, 0);
    channel.description = record.description;
    channel.format = record.format;
    channel.samples = record.samples;
    channel.link = &record;
    return true;
}

bool TakeOver(SoundChannel& channel, SoundChannel& record, uint32_t handle, int volume_index, int balance_index,
              int mode) {
    ClearChannel(channel);
    channel = record;
    channel.state = SoundState::kLoaded;
    channel.buffer = nullptr;
    channel.buffer3d = nullptr;
    channel.play_handle = 0;
    channel.link = nullptr;
    channel.flags &= ~(kSoundLowByte | kSoundLoop | kSound3D);
    SetModeBits(channel, mode);
    if (!SndRec_CreateBuffer(channel, 0)) {
        channel = {};
        return false;
    }
    channel.play_handle = handle;
    channel.link = &record;
    Rec_SetVolume(channel, volume_index, balance_index);
    Rec_Play(channel);
    return true;
}

}  // namespace

// Records

SoundChannel* SndRec_New() {
    auto* record = static_cast<SoundChannel*>(Mem_TryAlloc(sizeof(SoundChannel), "SDS"));
    if (!record) return nullptr;
    *record = {};
    SndRec_Reset(*record);
    return record;
}

void SndRec_Reset(SoundChannel& record) {
    Mem_Free(record.description);
    Mem_Free(record.format);
    Mem_Free(record.samples);
    const uint32_t kept = record.flags & kSoundKeptBits;
    record = {};
    record.flags = kept | kSoundOwnRecord;
}

void SndRec_Link(SoundChannel& record) {
    for (SoundChannel* other = sound_device.records; other; other = other->link) {
        if (other == &record) return;
    }
    record.link = sound_device.records;
    sound_device.records = &record;
}

void SndRec_Unlink(SoundChannel& record) {
    for (SoundChannel** place = &sound_device.records; *place; place = &(*place)->link) {
        if (*place == &record) {
            *place = record.link;
            record.link = nullptr;
            return;
        }
    }
}

bool SndRec_CreateBuffer(SoundChannel& record, uint32_t extra_flags) {
    SoundDevice& device = sound_device;
    SoundError& error = device.last_error;
    if (!device.sound || !record.description || !record.samples || !record.format) return false;
    // Every buffer has 3D control, which takes one channel only; the system may accept two, but would not place them.
    if (record.format->nChannels != 1) return false;

    DSBUFFERDESC description = *record.description;
    description.dwFlags = device.default_flags | extra_flags;
    if (!(description.dwFlags & DSBCAPS_LOCSOFTWARE)) {
        DSCAPS caps{.dwSize = sizeof caps};
        if (SUCCEEDED(device.sound->GetCaps(&caps)) && caps.dwFreeHw3DAllBuffers < 2) {
            description.dwFlags |= DSBCAPS_LOCSOFTWARE;
        }
    }
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(error.result = device.sound->CreateSoundBuffer(&description, &buffer, nullptr))) return false;
    void* bytes = nullptr;
    DWORD size = 0;
    if (FAILED(error.result = buffer->Lock(0, description.dwBufferBytes, &bytes, &size, nullptr, nullptr, 0))) {
        buffer->Release();
        return false;
    }
    std::memcpy(bytes, record.samples, std::min<DWORD>(size, description.dwBufferBytes));
    buffer->Unlock(bytes, size, nullptr, 0);
    engine.pdsbs = buffer;

    IDirectSound3DBuffer* buffer3d = nullptr;
    if (FAILED(error.result = buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3d)))) {
        engine.pdsbs = nullptr;
        buffer->Release();
        return false;
    }
    buffer3d->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE);
    if (!(record.flags & kSound3D)) PlaceAtHead(buffer3d, 0, DS3D_IMMEDIATE);
    record.buffer = buffer;
    record.buffer3d = buffer3d;
    ++device.buffers_created;
    record.flags |= kSoundHasBuffer;
    record.state = SoundState::kBuffered;
    return true;
}

void SndRec_ReleaseBuffers(SoundChannel& record) {
    if (!record.buffer) return;
    ReleaseBuffer(record);
    record.state = SoundState::kLoaded;
    record.flags &= ~kSoundLowByte;
}

void SndRec_Silence(SoundChannel& record) {
    ReleaseChannelsOf(record);
    SndRec_ReleaseBuffers(record);
}

void SndRec_Free(SoundChannel* record) {
    if (!record || !(record->flags & kSoundOwnRecord)) return;
    SndRec_Silence(*record);
    SndRec_Unlink(*record);
    SndRec_Reset(*record);
    Mem_Free(record);
}

void Snd_ReleaseChannels() {
    for (SoundChannel& channel : sound_device.channels) ClearChannel(channel);
    sound_device.cached_channel = 0;
}

void Snd_PlaceHeadSounds(DWORD apply) {
    for (int index = 0; index < sound_device.channel_count; ++index) {
        const SoundChannel& channel = ChannelAt(index);
        if (channel.buffer3d && !(channel.flags & kSound3D)) {
            PlaceAtHead(channel.buffer3d, sound_device.balances[index], apply);
        }
    }
}

// Channels

int Snd_PlayOnChannel(SoundChannel* record, uint32_t handle, int volume_index, int balance_index, int mode) {
    if (!record || !(record->flags & kSoundOwnRecord) || handle == 0 || sound_device.channel_count < 1) return -1;
    const int index = ChooseChannel(handle);
    if (index < 0) return -1;
    SoundChannel& channel = ChannelAt(index);
    if ((channel.link == record && channel.buffer) || (FitsBuffer(channel, *record) && Refill(channel, *record))) {
        Replay(channel, handle, volume_index, balance_index, mode);
    } else if (!TakeOver(channel, *record, handle, volume_index, balance_index, mode)) {
        return -1;
    }
    sound_device.last_channel = index;
    return index;
}

int Snd_ChannelOfHandle(uint32_t handle) {
    SoundDevice& device = sound_device;
    if (handle == 0) return -1;
    if (ValidChannel(device.cached_channel) && ChannelAt(device.cached_channel).play_handle == handle) {
        return device.cached_channel;
    }
    for (int index = 0; index < device.channel_count; ++index) {
        if (ChannelAt(index).play_handle == handle) return device.cached_channel = index;
    }
    return -1;
}

bool Snd_StopChannel(int index) {
    if (!ValidChannel(index) || ChannelAt(index).play_handle == 0) return false;
    Rec_Stop(ChannelAt(index));
    ChannelAt(index).play_handle = 0;
    return true;
}

int Snd_StopHandle(uint32_t handle) {
    const int index = Snd_ChannelOfHandle(handle);
    if (index >= 0) Snd_StopChannel(index);
    return index;
}

int Snd_TuneHandle(uint32_t handle, int volume_index, uint32_t frequency_factor, int balance_index) {
    const int index = Snd_ChannelOfHandle(handle);
    if (index < 0) return -1;
    SoundChannel& channel = ChannelAt(index);
    if (volume_index != 0 || balance_index != 0) Rec_SetVolume(channel, volume_index, balance_index);
    if (frequency_factor != 0 && channel.buffer && channel.format) {
        const uint64_t frequency = uint64_t{channel.format->nSamplesPerSec} * frequency_factor / 1024;
        channel.buffer->SetFrequency(
            static_cast<DWORD>(std::clamp<uint64_t>(frequency, kLowestFrequency, kHighestFrequency)));
    }
    return index;
}

int Snd_PauseHandle(uint32_t handle) {
    const int index = Snd_ChannelOfHandle(handle);
    if (index < 0) return -1;
    SoundChannel& channel = ChannelAt(index);
    if (channel.buffer) {
        channel.buffer->Stop();
        channel.flags |= kSoundPaused;
    }
    return index;
}

int Snd_ResumeHandle(uint32_t handle) {
    const int index = Snd_ChannelOfHandle(handle);
    if (index < 0) return -1;
    SoundChannel& channel = ChannelAt(index);
    if (channel.buffer) {
        channel.buffer->Play(0, 0, LoopFlag(channel));
        channel.flags = (channel.flags | kSoundPlaying) & ~(kSoundPaused | kSoundSuspended);
    }
    return index;
}

void Snd_SetChannel3D(int index, const Vec3* position, const Vec3* velocity, float maximum_distance) {
    constexpr float kNearFraction = 0.05f;
    if (!ValidChannel(index) || ChannelAt(index).play_handle == 0 || !ChannelAt(index).buffer3d) return;
    IDirectSound3DBuffer* buffer3d = ChannelAt(index).buffer3d;
    DS3DBUFFER parameters{.dwSize = sizeof parameters};
    if (FAILED(buffer3d->GetAllParameters(&parameters))) return;
    parameters.flMinDistance = kNearFraction * maximum_distance;
    parameters.flMaxDistance = maximum_distance;
    parameters.dwMode = DS3DMODE_NORMAL;
    if (position) parameters.vPosition = {position->x, position->z, position->y};
    if (velocity) parameters.vVelocity = {velocity->x, velocity->z, velocity->y};
    buffer3d->SetAllParameters(&parameters, DS3D_IMMEDIATE);
}

bool Snd_ChannelPlaying(int index) { return ValidChannel(index) && IsPlaying(ChannelAt(index).buffer); }

bool Snd_HandlePlaying(uint32_t handle) { return Snd_ChannelPlaying(Snd_ChannelOfHandle(handle)); }

bool Snd_HandleHeld(uint32_t handle) {
    const int index = Snd_ChannelOfHandle(handle);
    return index >= 0 && ((ChannelAt(index).flags & kSoundPaused) || Snd_ChannelPlaying(index));
}

int Snd_CountPlaying() {
    int playing = 0;
    for (int index = 0; index < sound_device.channel_count; ++index) playing += Snd_ChannelPlaying(index);
    return playing;
}

void Snd_StopAllBuffers() {
    const auto suspend = [](SoundChannel& record) {
        if (!IsPlaying(record.buffer)) return;
        record.buffer->Stop();
        record.flags |= kSoundPlaying | kSoundSuspended;
    };
    for (SoundChannel* record = sound_device.records; record; record = record->link) suspend(*record);
    for (SoundChannel& channel : sound_device.channels) suspend(channel);
}

}  // namespace tesmar
