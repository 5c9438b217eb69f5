// CD audio and the mixer against fake devices: no drive or mixer of the test machine is touched.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/options.h"
#include "media/system/cd_audio.h"
#include "media/system/mixer.h"

namespace tesmar {
namespace {

// A drive with a disc of `disc_tracks` tracks, which reports them unless told not to.
struct FakeDrive {
    int disc_tracks = 10;
    bool reports_tracks = true;
    DWORD position = MCI_MAKE_TMSF(4, 1, 2, 0);
    int current_track = 3;
    struct Play {
        DWORD flags, from, to;
    };
    std::vector<Play> plays;
    int stops = 0;
} drive;

MCIERROR WINAPI FakeSend(MCIDEVICEID, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    switch (message) {
        case MCI_OPEN: reinterpret_cast<MCI_OPEN_PARMSA*>(parameters)->wDeviceID = 7; return 0;
        case MCI_PLAY: {
            const auto* play = reinterpret_cast<const MCI_PLAY_PARMS*>(parameters);
            drive.plays.push_back({static_cast<DWORD>(flags), play->dwFrom, play->dwTo});
            return 0;
        }
        case MCI_STOP: ++drive.stops; return 0;
        case MCI_STATUS: {
            auto* status = reinterpret_cast<MCI_STATUS_PARMS*>(parameters);
            if (status->dwItem == MCI_STATUS_NUMBER_OF_TRACKS) {
                if (!drive.reports_tracks) return MCIERR_UNSUPPORTED_FUNCTION;
                status->dwReturn = drive.disc_tracks;
            }
            if (status->dwItem == MCI_STATUS_POSITION) status->dwReturn = drive.position;
            if (status->dwItem == MCI_STATUS_CURRENT_TRACK) status->dwReturn = drive.current_track;
            return 0;
        }
        default: return 0;
    }
}

class CdAudio : public testing::Test {
protected:
    void SetUp() override {
        drive = {};
        CD_System().send = FakeSend;
        Options_Get().sound = true;
    }
    void TearDown() override { CD_Close(); }
};

TEST_F(CdAudio, PlaysToTheEndOfADiscThatReportsItsTracks) {
    EXPECT_EQ(CD_Play(3, 5), 10);
    ASSERT_EQ(drive.plays.size(), 1u);
    EXPECT_EQ(drive.plays[0].from, 3u);
    EXPECT_FALSE(drive.plays[0].flags & MCI_TO);
    EXPECT_EQ(CD_Track(), 3);

    EXPECT_EQ(CD_Play(12, 12), 10);  // a restart, from the last track there is
    EXPECT_EQ(drive.plays[1].from, 10u);
    EXPECT_EQ(drive.stops, 1);
    CD_OnNotify();  // of the stop, which the restart made
    EXPECT_EQ(CD_Track(), 3);
    CD_OnNotify();  // the end of the disc
    EXPECT_EQ(CD_Track(), 0);
}

TEST_F(CdAudio, ResumesWherePausedWithThePlaysOwnEnd) {
    drive.reports_tracks = false;
    EXPECT_EQ(CD_Play(2, 4), 999);
    EXPECT_TRUE(drive.plays[0].flags & MCI_TO);
    EXPECT_EQ(drive.plays[0].to, 5u);
    CD_Pause();
    EXPECT_TRUE(CD_State() & kCdPaused);
    CD_Resume();
    ASSERT_EQ(drive.plays.size(), 2u);
    EXPECT_EQ(drive.plays[1].from, drive.position);
    EXPECT_EQ(drive.plays[1].to, 5u);
    EXPECT_EQ(drive.plays[1].flags, drive.plays[0].flags);

    drive = {};
    drive.disc_tracks = 10;
    CD_Play(3, 5);
    CD_Pause();
    CD_Resume();  // a play to the disc's end resumes to the disc's end, never to a track past it
    EXPECT_FALSE(drive.plays[1].flags & MCI_TO);
}

TEST_F(CdAudio, DoesNothingWithoutSound) {
    Options_Get().sound = false;
    EXPECT_EQ(CD_Play(1, 2), 0);
    EXPECT_TRUE(drive.plays.empty());
    EXPECT_EQ(CD_Track(), 0);
}

// A mixer with a two-channel speaker volume of full scale and a uniform CD volume of 0..1000 behind it.
struct FakeMixer {
    std::map<DWORD, std::vector<DWORD>> values{{1, {1000, 2000}}, {2, {300}}};
    int closes = 0;
} fake;

UINT WINAPI Count() { return 1; }
MMRESULT WINAPI Caps(UINT_PTR, MIXERCAPSA* caps, UINT) {
    caps->cDestinations = 1;
    return 0;
}
MMRESULT WINAPI Open(HMIXER* handle, UINT, DWORD_PTR, DWORD_PTR, DWORD) {
    *handle = reinterpret_cast<HMIXER>(0x55);
    return 0;
}
MMRESULT WINAPI Id(HMIXEROBJ, UINT* id, DWORD) { return *id = 0, MMRESULT{0}; }
MMRESULT WINAPI Line(HMIXEROBJ, MIXERLINEA* line, DWORD flags) {
    const bool source = (flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_SOURCE;
    line->dwLineID = source ? 20 : 10;
    line->dwComponentType = source ? MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC : MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    line->cChannels = 2;
    line->cConnections = source ? 0 : 1;
    line->cControls = 1;
    line->fdwLine = 0;
    return 0;
}
MMRESULT WINAPI Controls(HMIXEROBJ, MIXERLINECONTROLSA* request, DWORD) {
    MIXERCONTROLA& control = request->pamxctrl[0];
    control = {};
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    const bool cd = request->dwLineID == 20;
    control.dwControlID = cd ? 2 : 1;
    control.fdwControl = cd ? MIXERCONTROL_CONTROLF_UNIFORM : 0;
    control.Bounds.dwMaximum = cd ? 1000 : 65535;
    return 0;
}
MMRESULT WINAPI Get(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD) {
    auto* out = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    for (size_t i = 0; i < fake.values[details->dwControlID].size(); ++i)
        out[i].dwValue = fake.values[details->dwControlID][i];
    return 0;
}
MMRESULT WINAPI Set(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD) {
    const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    for (DWORD i = 0; i < details->cChannels; ++i) fake.values[details->dwControlID][i] = in[i].dwValue;
    return 0;
}
MMRESULT WINAPI Close(HMIXER) { return ++fake.closes, MMRESULT{0}; }

TEST(Mixer, SetsTheLinesAndPutsThemBack) {
    fake = {};
    Mixer_System() = {Count, Caps, Open, Id, Line, Controls, Get, Set, Close};
    ASSERT_EQ(Mixer_Open(), 0);
    Mixer_SetMaster(512);  // master_vol 50
    EXPECT_EQ(fake.values[1], (std::vector<DWORD>{32768, 32768}));
    Mixer_SetMaster(1024);  // master_vol 100, limited to 1023
    EXPECT_EQ(fake.values[1], (std::vector<DWORD>{65472, 65472}));
    Mixer_SetCD(512);
    EXPECT_EQ(fake.values[2], (std::vector<DWORD>{500}));
    Mixer_SetMidi(512);  // no synthesizer line: nothing
    Mixer_Close();
    EXPECT_EQ(fake.values[1], (std::vector<DWORD>{1000, 2000}));
    EXPECT_EQ(fake.values[2], (std::vector<DWORD>{300}));
    EXPECT_EQ(fake.closes, 1);
    Mixer_System() = {};
}

}  // namespace
}  // namespace tesmar
