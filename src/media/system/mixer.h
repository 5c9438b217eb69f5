// The system mixer's master, CD and synthesizer volume lines, which master_vol, cdaudio_vol and midi_vol set. The
// values that the lines had when the mixer opened come back when it closes.
#pragma once

#include <windows.h>

#include <mmsystem.h>

namespace tesmar {

/// The winmm mixer calls that the mixer makes; a test puts a fake device here.
struct MixerSystem {
    UINT(WINAPI* count)() = mixerGetNumDevs;
    MMRESULT(WINAPI* caps)(UINT_PTR, MIXERCAPSA*, UINT) = mixerGetDevCapsA;
    MMRESULT(WINAPI* open)(HMIXER*, UINT, DWORD_PTR, DWORD_PTR, DWORD) = mixerOpen;
    MMRESULT(WINAPI* id)(HMIXEROBJ, UINT*, DWORD) = mixerGetID;
    MMRESULT(WINAPI* line)(HMIXEROBJ, MIXERLINEA*, DWORD) = mixerGetLineInfoA;
    MMRESULT(WINAPI* controls)(HMIXEROBJ, MIXERLINECONTROLSA*, DWORD) = mixerGetLineControlsA;
    MMRESULT(WINAPI* get)(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD) = mixerGetControlDetailsA;
    MMRESULT(WINAPI* set)(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD) = mixerSetControlDetails;
    MMRESULT(WINAPI* close)(HMIXER) = mixerClose;
};
MixerSystem& Mixer_System();

/// Opens mixer device 0 and finds its volume controls. 0, also when there is no mixer.
int Mixer_Open();

/// Puts the lines back as they were, and closes the mixer.
void Mixer_Close();

/// Sets a line to a level of 0..1024, limited to 1023.
void Mixer_SetMaster(int level);
void Mixer_SetCD(int level);
void Mixer_SetMidi(int level);

}  // namespace tesmar
