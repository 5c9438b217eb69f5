// A line counts when it is connected, has controls, and is one of the kinds below; of its controls the first volume
// control is used. Only a destination that counts has its sources examined.
#include "media/system/mixer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/diag/log.h"

namespace tesmar {
namespace {

// Finds the volume controls of the first mixer device, remembers their values, sets them on
// request and puts the old values back at the end. Mixer_Open walks the destination lines and
// their sources and files each usable control under a slot by the kind of its line; a setter
// writes one level to the controls of its slot. Mixer_Close restores the remembered values and
// drops the records. With no open mixer the slots are empty, so the setters do nothing.
enum Slot { kMaster = 0, kWaveOut = 1, kMidi = 2, kCd = 4, kSlotCount = 5 };

constexpr DWORD kFullScale = 65535;
// Levels stop at 1023 so that a full 1024 does not overshoot: 1023 times 64 is 65472, while 1024
// times 64 would be 65536, past the full scale.
constexpr int kHighestLevel = 1023;

struct VolumeControl {
    DWORD line = 0;
    DWORD minimum = 0, maximum = 0;
    DWORD channels = 1, items = 1;
    MIXERCONTROLDETAILS details{};
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> saved, working;
    bool saved_read = false;
};

struct Mixer {
    HMIXER handle = nullptr;
    std::array<std::vector<VolumeControl>, kSlotCount> slots;
} mixer;

MixerSystem mixer_system;

HMIXEROBJ Object() { return reinterpret_cast<HMIXEROBJ>(mixer.handle); }

std::optional<Slot> SlotOf(DWORD component) {
    switch (component) {
        case MIXERLINE_COMPONENTTYPE_DST_SPEAKERS: return kMaster;
        case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT: return kWaveOut;
        case MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER: return kMidi;
        case MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC:
        // Both kinds of line share a slot, so the CD level sets them together.
        case MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY: return kCd;
        default: return std::nullopt;
    }
}

std::optional<Slot> Counts(const MIXERLINEA& line) {
    if ((line.fdwLine & MIXERLINE_LINEF_DISCONNECTED) || line.cControls == 0) return std::nullopt;
    return SlotOf(line.dwComponentType);
}

/// Takes the line's first volume control into its slot, with the values it has now.
void AddControl(Slot slot, const MIXERLINEA& line) {
    std::vector<MIXERCONTROLA> controls(line.cControls);
    MIXERLINECONTROLSA request{.cbStruct = sizeof request,
                               .dwLineID = line.dwLineID,
                               .cControls = line.cControls,
                               .cbmxctrl = sizeof(MIXERCONTROLA),
                               .pamxctrl = controls.data()};
    // A line whose controls cannot be read is passed over and does not make FindControls fail.
    if (mixer_system.controls(Object(), &request, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) return;
    const auto volume = std::find_if(controls.begin(), controls.end(), [](const MIXERCONTROLA& control) {
        return control.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME;
    });
    if (volume == controls.end()) return;
    VolumeControl& record = mixer.slots[slot].emplace_back();
    record.line = line.dwLineID;
    record.minimum = volume->Bounds.dwMinimum;
    record.maximum = volume->Bounds.dwMaximum;
    // A uniform control has one value for all channels, so it is handled as a single channel.
    record.channels = (volume->fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : std::max<DWORD>(line.cChannels, 1);
    const bool multiple = volume->fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE;
    record.items = multiple ? std::max<DWORD>(volume->cMultipleItems, 1) : 1;
    // One value per item and channel, channel after channel: 2 channels of 3 items take 6 values,
    // and the second channel starts at index 3.
    record.saved.resize(record.channels * record.items);
    record.details = {.cbStruct = sizeof(MIXERCONTROLDETAILS),
                      .dwControlID = volume->dwControlID,
                      .cChannels = record.channels,
                      .cMultipleItems = multiple ? record.items : 0,
                      .cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED),
                      .paDetails = record.saved.data()};
    // Without its old values a control could not be restored, so SetSlot and Mixer_Close skip a
    // record whose read failed.
    record.saved_read = mixer_system.get(Object(), &record.details, MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    record.working = record.saved;
}

/// Examines every destination, and the sources of those that count. False if a line cannot be asked.
bool FindControls(DWORD destinations) {
    for (DWORD destination = 0; destination < destinations; ++destination) {
        MIXERLINEA line{.cbStruct = sizeof line, .dwDestination = destination};
        if (mixer_system.line(Object(), &line, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR) return false;
        const auto slot = Counts(line);
        if (!slot) continue;
        AddControl(*slot, line);
        for (DWORD source = 0; source < line.cConnections; ++source) {
            MIXERLINEA source_line{.cbStruct = sizeof source_line, .dwDestination = destination, .dwSource = source};
            if (mixer_system.line(Object(), &source_line, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) return false;
            if (const auto source_slot = Counts(source_line)) AddControl(*source_slot, source_line);
        }
    }
    return true;
}

void CloseHandle() {
    if (mixer.handle) mixer_system.close(mixer.handle);
    mixer = {};
}

void SetSlot(Slot slot, int level) {
    level = std::clamp(level, 0, kHighestLevel);
    for (VolumeControl& record : mixer.slots[slot]) {
        if (!record.saved_read) continue;
        // Level 512 gives 32768 on a scale up to 65535. On one up to 255, MulDiv rounds 127.5 to
        // 128.
        const DWORD value = record.maximum == kFullScale ? static_cast<DWORD>(level) * 64
                                                         : static_cast<DWORD>(MulDiv(level, record.maximum, 1024));
        // Only the first item of the first two channels changes; the rest keep the values copied
        // from saved.
        record.working[0].dwValue = value;
        if (record.channels >= 2) record.working[record.items].dwValue = value;
        record.details.paDetails = record.working.data();
        mixer_system.set(Object(), &record.details, MIXER_SETCONTROLDETAILSF_VALUE);
    }
}

}  // namespace

MixerSystem& Mixer_System() { return mixer_system; }

int Mixer_Open() {
    // An open mixer is kept as it is: reading the controls again would take levels set since then
    // for the original ones.
    if (mixer.handle) return 0;
    mixer = {};
    MIXERCAPSA caps{};
    if (mixer_system.count() < 1 || mixer_system.caps(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return 0;
    if (mixer_system.open(&mixer.handle, 0, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) {
        mixer.handle = nullptr;
        return 0;
    }
    // Starts at 1 so that the test for device 0 passes only if the call has written a 0.
    UINT device = 1;
    if (mixer_system.id(Object(), &device, MIXER_OBJECTF_HMIXER) != MMSYSERR_NOERROR || device != 0 ||
        !FindControls(caps.cDestinations)) {
        CloseHandle();
        return 0;
    }
    Diag_Printf("\n%s opened", "MM mixer");
    return 0;
}

void Mixer_Close() {
    if (!mixer.handle) return;
    // Has to happen before CloseHandle, which drops both the handle and the saved values. Wave
    // output is written back too, although no setter here changes it.
    for (auto& slot : mixer.slots) {
        for (VolumeControl& record : slot) {
            if (!record.saved_read) continue;
            record.details.paDetails = record.saved.data();
            mixer_system.set(Object(), &record.details, MIXER_SETCONTROLDETAILSF_VALUE);
        }
    }
    CloseHandle();
}

void Mixer_SetMaster(int level) { SetSlot(kMaster, level); }
void Mixer_SetCD(int level) { SetSlot(kCd, level); }
void Mixer_SetMidi(int level) { SetSlot(kMidi, level); }

}  // namespace tesmar
