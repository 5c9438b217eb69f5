// Tracks of an audio CD through the MCI device "cdaudio". The device opens at the first cd_play; a play runs to the
// end of the disc when the disc reports its track count, and an end-of-play notification makes cd_track 0.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

namespace tesmar {

/// The one call through which every MCI command goes; a test puts a fake drive here.
struct CdSystem {
    MCIERROR(WINAPI* send)(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) = mciSendCommandA;
};
CdSystem& CD_System();

/// Plays from track `first` on. The disc's track count, 999 when it does not tell, or 0 when nothing plays.
int CD_Play(int first, int last);

/// Holds the play where it is; CD_Resume goes on from there.
void CD_Pause();
void CD_Resume();

/// The track that plays, or 0.
int CD_Track();

/// For MM_MCINOTIFY: the play has ended, unless it was the stop of a restart.
void CD_OnNotify();

/// Stops a play and closes the device.
void CD_Close();

/// Bits of the CD state.
enum CdState : uint32_t {
    kCdOpen = 0x1,
    kCdStarted = 0x2,
    kCdPaused = 0x4,
    kCdTrackPlaying = 0x8,
    kCdAwaitingNotice = 0x100,
    kCdRestarting = 0x200,  ///< the next notification belongs to the stop of a restart
};
uint32_t CD_State();

}  // namespace tesmar
