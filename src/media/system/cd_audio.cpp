// A resume plays to the end that the play itself chose: to the disc's end when it reported its tracks, so that a
// position past the disc is never asked for.
#include "media/system/cd_audio.h"

#include <algorithm>
#include <optional>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/options.h"

namespace tesmar {
namespace {

// Plays CD tracks by sending MCI commands, with the state of the drive kept in cd. CD_Play opens
// the device if needed, works out the range and leaves the sending to PlayRange, which CD_Resume
// uses again with the same end and flags. MCI_PLAY is sent without waiting; its end arrives later
// as a notification, on which CD_OnNotify clears kCdTrackPlaying.
constexpr int kUnknownTrackCount = 999;
constexpr int kMciErrorBase = 256;

struct Cd {
    uint32_t state = 0;
    MCIDEVICEID device = 0;
    HWND window = nullptr;
    DWORD from = 0, to = 0;
    DWORD play_flags = 0;
} cd;

CdSystem cd_system;

MCIERROR Send(UINT message, DWORD flags, void* parameters) {
    return cd_system.send(cd.device, message, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

void Open(HWND window) {
    // A failed open leaves kCdOpen unset, so the next CD_Play tries again.
    if ((cd.state & kCdOpen) || !Options_Get().sound) return;
    MCI_OPEN_PARMSA open{.lpstrDeviceType = "cdaudio"};
    MCIERROR error =
        cd_system.send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE, reinterpret_cast<DWORD_PTR>(&open));
    if (error == 0) {
        cd.device = open.wDeviceID;
        MCI_SET_PARMS format{.dwTimeFormat = MCI_FORMAT_TMSF};
        // From here on the device reads positions as track, minute, second and frame, the form
        // that MCI_MAKE_TMSF builds.
        error = Send(MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &format);
    }
    if (error != 0) {
        Diag_Printf("\nCD_Open: %d", static_cast<int>(error) - kMciErrorBase);
        return;
    }
    cd.state |= kCdOpen;
    cd.window = window;
    Diag_Printf("\n%s opened", "CD audio device");
}

/// A status item, or nothing when the drive does not answer.
std::optional<DWORD_PTR> Status(DWORD item) {
    MCI_STATUS_PARMS status{.dwItem = item};
    if (Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status) != 0) return std::nullopt;
    return status.dwReturn;
}

bool PlayRange() {
    MCI_PLAY_PARMS play{.dwCallback = reinterpret_cast<DWORD_PTR>(cd.window), .dwFrom = cd.from, .dwTo = cd.to};
    const MCIERROR error = Send(MCI_PLAY, cd.play_flags, &play);
    if (error != 0) {
        cd.state &= ~(kCdStarted | kCdPaused | kCdRestarting);
        Diag_Printf("\nCD_Play: %d", static_cast<int>(error) - kMciErrorBase);
        return false;
    }
    cd.state |= kCdStarted | kCdTrackPlaying | kCdAwaitingNotice;
    return true;
}

}  // namespace

CdSystem& CD_System() { return cd_system; }

uint32_t CD_State() { return cd.state; }

int CD_Play(int first, int last) {
    Open(engine.hWnd);
    if (!(cd.state & kCdOpen)) return 0;
    DWORD from = static_cast<DWORD>(std::max(first, 1));
    // The end is the start of the track after last, so that last plays in full: 3 gives the start
    // of track 4.
    cd.to = MCI_MAKE_TMSF(std::max(last + 1, 1), 0, 0, 0);
    if (cd.state & kCdStarted) {
        // Set before the stop, whose notification must not be taken for the end of the new play.
        cd.state |= kCdRestarting;
        Send(MCI_STOP, MCI_WAIT, nullptr);
        cd.state &= ~(kCdStarted | kCdPaused);
    }
    cd.play_flags = MCI_FROM | MCI_TO | (cd.window ? MCI_NOTIFY : 0);
    int tracks = kUnknownTrackCount;
    if (const auto count = Status(MCI_STATUS_NUMBER_OF_TRACKS)) {
        tracks = static_cast<int>(*count);
        // On a disc of 10 tracks, a first track of 12 becomes 10.
        from = std::min<DWORD>(from, static_cast<DWORD>(tracks));
        cd.play_flags &= ~MCI_TO;  // on to the end of the disc
    }
    cd.from = MCI_MAKE_TMSF(from, 0, 0, 0);
    return PlayRange() ? tracks : 0;
}

void CD_Pause() {
    if (!(cd.state & kCdStarted) || (cd.state & kCdPaused)) return;
    Send(MCI_PAUSE, MCI_WAIT, nullptr);
    cd.state |= kCdPaused;
    // The place of the pause becomes the start for CD_Resume. If the drive does not answer, from
    // stays as it was, and the resume goes back to where the last play began.
    if (const auto position = Status(MCI_STATUS_POSITION)) cd.from = static_cast<DWORD>(*position);
}

void CD_Resume() {
    if (!(cd.state & kCdOpen) || !(cd.state & kCdPaused)) return;
    cd.state &= ~kCdPaused;
    PlayRange();
}

int CD_Track() {
    if (!(cd.state & kCdOpen) || !(cd.state & kCdTrackPlaying)) return 0;
    return static_cast<int>(Status(MCI_STATUS_CURRENT_TRACK).value_or(0));
}

void CD_OnNotify() {
    if (!(cd.state & kCdAwaitingNotice)) return;
    if (cd.state & kCdRestarting) {
        cd.state &= ~kCdRestarting;
    } else {
        cd.state &= ~kCdTrackPlaying;
    }
}

void CD_Close() {
    // Stopping comes before closing, and the reset below clears every bit, so a second call sends
    // nothing.
    if (cd.state & kCdStarted) Send(MCI_STOP, MCI_WAIT, nullptr);
    if (cd.state & kCdOpen) Send(MCI_CLOSE, 0, nullptr);
    cd = {};
}

}  // namespace tesmar
