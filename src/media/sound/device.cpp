// The DirectSound device, its listener and the volume table. The device opens once with the engine; without one every
// play request finds no channel count and returns silently.
#include "media/sound/device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "media/sound/sound_state.h"
#include "platform/com_ptr.h"

namespace tesmar {
namespace {

// Opens a DirectSound device and keeps it, with its primary buffer, listener and capabilities, in
// the shared sound_device. Snd_Init runs the steps in a fixed order: release what was open,
// enumerate, create, start the primary buffer, read the capabilities, fetch the listener. If a
// step fails for good, Snd_ReleaseDevice returns everything to the closed state, so other code
// need only test the pointers. The rest converts volumes to attenuations and moves the listener.
constexpr char kPrimaryName[] = "[Primary Sound Driver]";
constexpr char kFallbackName[] = "(Primary Sound Driver)";
constexpr size_t kLongestName = 63;
constexpr uint32_t kPrimaryRate = 22050;

// 1000 ln(i / 63), truncated toward zero; entry 0 is silence.
constexpr std::array<int16_t, kLoudestIndex + 1> kAttenuation = {
    -10000, -4143, -3449, -3044, -2756, -2533, -2351, -2197, -2063, -1945, -1840, -1745, -1658, -1578, -1504, -1435,
    -1370,  -1309, -1252, -1198, -1147, -1098, -1052, -1007, -965,  -924,  -885,  -847,  -810,  -775,  -741,  -709,
    -677,   -646,  -616,  -587,  -559,  -532,  -505,  -479,  -454,  -429,  -405,  -381,  -358,  -336,  -314,  -292,
    -271,   -251,  -231,  -211,  -191,  -172,  -154,  -135,  -117,  -100,  -82,   -65,   -48,   -32,   -16,   0};

/// The first device with a GUID, which is not the primary driver, is the one to use.
BOOL CALLBACK EnumerateDevice(GUID* guid, const char* description, const char*, void*) {
    SoundDevice& device = sound_device;
    // TRUE continues the enumeration, so later devices still arrive here; `chosen` makes them pass
    // without effect.
    if (!guid || device.chosen) return TRUE;
    device.guid = *guid;
    device.chosen = true;
    device.name = std::string(description ? description : "").substr(0, kLongestName);
    return TRUE;
}

// If the chosen device cannot be created, the default one is tried, and name and `chosen` are
// changed to match it.
bool CreateDevice() {
    SoundDevice& device = sound_device;
    if (SUCCEEDED(DirectSoundCreate(device.chosen ? &device.guid : nullptr, &device.sound, nullptr))) return true;
    ReleaseAndClear(device.sound);
    device.name = kFallbackName;
    device.chosen = false;
    return SUCCEEDED(DirectSoundCreate(nullptr, &device.sound, nullptr));
}

bool StartPrimaryBuffer(HWND window) {
    SoundDevice& device = sound_device;
    // DirectSound lets the primary buffer's format be set only from the priority level up, so this
    // precedes SetFormat.
    if (FAILED(device.sound->SetCooperativeLevel(window, DSSCL_PRIORITY))) return false;
    // The listener interface can be queried only from a primary buffer made with 3D control.
    DSBUFFERDESC description{.dwSize = sizeof description, .dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D};
    if (FAILED(device.sound->CreateSoundBuffer(&description, &device.primary, nullptr))) return false;
    WAVEFORMATEX format{.wFormatTag = WAVE_FORMAT_PCM,
                        .nChannels = 2,
                        .nSamplesPerSec = kPrimaryRate,
                        .nAvgBytesPerSec = kPrimaryRate * 4,
                        .nBlockAlign = 4,
                        .wBitsPerSample = 16};
    return SUCCEEDED(device.primary->SetFormat(&format)) && SUCCEEDED(device.primary->Play(0, 0, DSBPLAY_LOOPING));
}

/// Takes the channel count from the hardware buffers; without any, every buffer is mixed in software.
bool ReadCapabilities() {
    SoundDevice& device = sound_device;
    DSCAPS caps{.dwSize = sizeof caps};
    if (FAILED(device.sound->GetCaps(&caps))) return false;
    device.hardware_buffers = static_cast<int>(caps.dwMaxHw3DAllBuffers);
    device.free_hardware_buffers = static_cast<int>(caps.dwFreeHw3DAllBuffers);
    device.channel_count = Snd_ChannelsForHardware(device.hardware_buffers);
    // Loaders copy default_flags into each description, so the choice reaches every sound loaded
    // afterwards.
    if (device.hardware_buffers == 0) device.default_flags |= DSBCAPS_LOCSOFTWARE;
    return true;
}

// Swaps the last two axes: (1, 2, 3) becomes (1, 3, 2), so the engine's z is the device's y.
D3DVECTOR ToDevice(const Vec3& engine_axes) { return {engine_axes.x, engine_axes.z, engine_axes.y}; }

}  // namespace

// 16 buffers give 16 channels, while 0 or 64 give kChannelCount.
int Snd_ChannelsForHardware(int hardware_buffers) {
    return hardware_buffers >= 1 && hardware_buffers <= kChannelCount ? hardware_buffers : kChannelCount;
}

int32_t Snd_Attenuation(int volume_index) { return kAttenuation[std::clamp(volume_index, 0, kLoudestIndex)]; }

// 50 percent under a master of 100 gives 31.5, cut to index 31, and so -709.
int32_t Snd_PercentToAttenuation(var volume, var master) { return Snd_Attenuation(Sound_MediaIndexOf(volume, master)); }

int Snd_Init(HWND window) {
    Snd_ReleaseDevice();
    SoundDevice& device = sound_device;
    device.name = kPrimaryName;
    // Must be cleared before enumerating, or EnumerateDevice would keep the choice of an earlier
    // call.
    device.chosen = false;
    device.guid = {};
    DirectSoundEnumerateA(EnumerateDevice, nullptr);
    if (!CreateDevice()) {
        Snd_ReleaseDevice();
        return 0;
    }
    if (!StartPrimaryBuffer(window) || !ReadCapabilities() ||
        FAILED(
            device.primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&device.listener)))) {
        Snd_ReleaseDevice();
        return 0;
    }
    // Published only once every step has succeeded. No reference is added, so Snd_ReleaseDevice
    // just clears these pointers.
    engine.pds = device.sound;
    engine.pdsb = device.primary;
    Diag_Printf("\n%s opened", "DSOUND device");
    return 0;
}

void Snd_ReleaseDevice() {
    SoundDevice& device = sound_device;
    // Channels go first, because their buffers were made by the device; the device itself goes
    // last.
    Snd_ReleaseChannels();
    ReleaseAndClear(device.listener);
    ReleaseAndClear(device.primary);
    ReleaseAndClear(device.sound);
    device.buffers_created = device.hardware_buffers = device.free_hardware_buffers = device.channel_count = 0;
    // Also drops the software flag that ReadCapabilities may have added, so the next device is
    // judged afresh.
    device.default_flags = kDefaultBufferFlags;
    device.listener_frame = {};
    engine.pds = engine.pdsb = engine.pdsbs = nullptr;
}

bool Snd_HasDevice() { return sound_device.sound != nullptr; }

const char* Snd_DeviceName() { return sound_device.name.c_str(); }

SoundError& Snd_LastError() { return sound_device.last_error; }

void Snd_SetListener(const Vec3* position, const Vec3* velocity, const float* pan) {
    IDirectSound3DListener* listener = sound_device.listener;
    if (!listener) return;
    DS3DLISTENER parameters{.dwSize = sizeof parameters};
    // Reads the current values first, so that a part left out keeps what it had.
    if (FAILED(listener->GetAllParameters(&parameters))) return;
    // Metres per unit: 40 units count as one metre.
    parameters.flDistanceFactor = 0.025f;
    parameters.flRolloffFactor = 1.0f;
    // Read on each call, so a changed factor takes effect when the listener is next set.
    parameters.flDopplerFactor = Var_ToFloat(ev::doppler_factor);
    ListenerFrame& frame = sound_device.listener_frame;
    if (position) parameters.vPosition = frame.position = ToDevice(*position);
    if (velocity) parameters.vVelocity = frame.velocity = ToDevice(*velocity);
    if (pan) {
        const float angle = *pan * std::numbers::pi_v<float> / 180;
        // A pan of 0 faces along x and one of 90 along the device's z, which is the engine's y.
        parameters.vOrientFront = frame.front = {std::cos(angle), 0, std::sin(angle)};
        parameters.vOrientTop = {0, 1, 0};
    }
    // Deferred together with the head sounds, so that the commit applies both at once and they do
    // not lag behind the listener.
    listener->SetAllParameters(&parameters, DS3D_DEFERRED);
    Snd_PlaceHeadSounds(DS3D_DEFERRED);
    listener->CommitDeferredSettings();
}

}  // namespace tesmar
