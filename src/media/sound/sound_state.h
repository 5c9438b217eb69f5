// The state that the device and the channels share; nothing outside media/sound includes it.
#pragma once

#include <array>
#include <string>

#include "media/sound/device.h"

namespace tesmar {

inline constexpr uint32_t kDefaultBufferFlags =
    DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_MUTE3DATMAXDISTANCE;

/// Where the listener is and looks, in the device's axes, as last set: a sound that is not placed in the world is
/// placed from it.
struct ListenerFrame {
    D3DVECTOR position{};
    D3DVECTOR velocity{};
    D3DVECTOR front{0, 0, 1};
};

struct SoundDevice {
    IDirectSound* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    GUID guid{};
    bool chosen = false;
    std::string name;
    int buffers_created = 0;
    int hardware_buffers = 0;
    int free_hardware_buffers = 0;
    int channel_count = 0;
    uint32_t start_counter = 0;
    int last_channel = 0;
    int cached_channel = 0;
    uint32_t default_flags = kDefaultBufferFlags;
    SoundError last_error;
    SoundChannel* records = nullptr;  ///< the loaded records, newest first
    std::array<SoundChannel, kChannelCount> channels{};
    std::array<int, kChannelCount> balances{};  ///< of each channel's sound at the head
    ListenerFrame listener_frame;
    bool mode_logged = false;
};

inline SoundDevice sound_device;

/// The channel count for a device that reports this many hardware 3D buffers.
int Snd_ChannelsForHardware(int hardware_buffers);

/// Releases and clears every channel.
void Snd_ReleaseChannels();

/// Places every channel's sound that sits at the listener's head anew, after the listener has moved; `apply` is
/// DS3D_IMMEDIATE or DS3D_DEFERRED.
void Snd_PlaceHeadSounds(DWORD apply);

}  // namespace tesmar
