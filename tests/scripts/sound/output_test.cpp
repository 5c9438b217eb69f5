// Sound as it leaves the device: the desktop writes what the system mixes into the file that SOUND_CAPTURE names, as
// 32-bit floats in two channels, faster than real time. So these tests judge levels, never durations.
//@ desktop
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

std::string CapturePath() {
    std::string path = std::string("Z:") + std::getenv("SOUND_CAPTURE");
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

/// Empties the capture; each run that opens the device writes the file anew in any case.
void StartCapture() { std::ofstream(CapturePath(), std::ios::binary | std::ios::trunc); }

/// The samples captured since StartCapture, from the one numbered `first` on.
std::vector<float> Captured(size_t first = 0) {
    std::ifstream file(CapturePath(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(first * sizeof(float)));
    const std::vector<char> bytes(std::istreambuf_iterator<char>(file), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

double Decibels(float level, float reference) { return 20 * std::log10(level / reference); }

/// 50 ms of what was heard: its pitch, the median distance of rising zero crossings, which the gaps of a capture
/// made faster than real time do not move; and the peak of each channel.
struct Window {
    double pitch;
    float left, right;
};

constexpr size_t kRate = 48000, kLength = 2 * kRate / 20;  // samples in a window

std::vector<Window> Windows(const std::vector<float>& samples) {
    std::vector<Window> windows;
    for (size_t first = 0; first + kLength <= samples.size(); first += kLength) {
        std::vector<size_t> periods;
        size_t last_rise = 0;
        float left = 0, right = 0;
        for (size_t i = first + 2; i < first + kLength; i += 2) {
            left = std::max(left, std::fabs(samples[i]));
            right = std::max(right, std::fabs(samples[i + 1]));
            if (!(samples[i - 2] + samples[i - 1] < 0 && samples[i] + samples[i + 1] >= 0)) continue;
            if (last_rise) periods.push_back((i - last_rise) / 2);
            last_rise = i;
        }
        if (periods.size() < 8) continue;  // silent
        std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
        windows.push_back({static_cast<double>(kRate) / static_cast<double>(periods[periods.size() / 2]), left, right});
    }
    return windows;
}

constexpr double kTonePitch = 441;                 // the file's, at its own rate
constexpr double kHalfPitch = 441 * 500 / 1024.0;  // snd_tune's 50 percent

enum class Side { kLeft, kRight };

/// Expects one channel to be clearly the louder where the sound has that pitch: in nearly every window, since one
/// that spans a change holds both sides.
void ExpectLouderAt(double pitch, Side side, const std::vector<Window>& windows) {
    int heard = 0, louder = 0;
    for (const Window& window : windows) {
        if (std::fabs(window.pitch - pitch) > 3) continue;
        ++heard;
        const float near = side == Side::kLeft ? window.left : window.right;
        const float far = side == Side::kLeft ? window.right : window.left;
        louder += near > 1.5f * far;
    }
    ASSERT_GE(heard, 3) << "too little heard at " << pitch << " Hz";
    EXPECT_GE(louder, heard * 3 / 4) << louder << " of " << heard << " windows at " << pitch << " Hz";
}

/// The windows that have that pitch.
int HeardAt(double pitch, const std::vector<Window>& windows) {
    return static_cast<int>(std::count_if(windows.begin(), windows.end(), [pitch](const Window& window) {
        return std::fabs(window.pitch - pitch) <= 3;
    }));
}

/// Waits, in a script, until the test has written a file into its folder. A macro, since a function that waits
/// would go on as a task of its own while its caller went on at once.
const std::string kAwait = R"(
    #include "expect.h"
    var heard_file;
    #define AWAIT(name) heard_file = 0; while (heard_file == 0) { heard_file = file_open_read(name); wait(1); } file_close(heard_file)
)";

/// Starts a script that plays a sound at each of the pitches in turn, and moves on to the next when the file
/// heardN.txt exists, N counting the pitches from 1; gives back all that was heard. The test writes each file when the
/// capture holds enough of that pitch: how much of a frame's sound reaches the capture, how much silence breaks it up,
/// and how late the first sound of a process is heard depend on how loaded the machine is.
std::vector<Window> HearInTurn(ScriptTest& test, std::initializer_list<double> pitches) {
    constexpr int kEnough = 6;  // windows, of which one may span the change
    // The capture grows by many seconds of sound: judge only the windows that are new since the last look, and at
    // each pitch only those heard since the pitch before it was.
    std::vector<Window> windows;
    size_t judged = 0;
    const auto heard = [&](double pitch) {
        return [&, pitch] {
            std::vector<float> samples = Captured(judged);
            samples.resize(samples.size() / kLength * kLength);
            judged += samples.size();
            const std::vector<Window> more = Windows(samples);
            windows.insert(windows.end(), more.begin(), more.end());
            return HeardAt(pitch, windows) >= kEnough;
        };
    };
    StartCapture();
    test.Start();
    int turn = 0;
    for (const double pitch : pitches) {
        windows.clear();
        if (!test.WaitUntil(heard(pitch), "the sound at " + std::to_string(pitch) + " Hz")) break;
        test.folder.Write("heard" + std::to_string(++turn) + ".txt", "");
    }
    test.Finish();
    return Windows(Captured());
}

/// The loudest peak of a channel where the sound has that pitch; 0 where it was not heard.
float PeakAt(double pitch, const std::vector<Window>& windows) {
    float peak = 0;
    for (const Window& window : windows) {
        if (std::fabs(window.pitch - pitch) <= 3) peak = std::max({peak, window.left, window.right});
    }
    return peak;
}

/// The median of the windows' peaks where the sound has that pitch: a window in which the mixer has taken a new
/// frequency but not yet the new volume does not count. 0 where it was not heard.
float MedianPeakAt(double pitch, const std::vector<Window>& windows) {
    std::vector<float> peaks;
    for (const Window& window : windows) {
        if (std::fabs(window.pitch - pitch) <= 3) peaks.push_back(std::max(window.left, window.right));
    }
    if (peaks.empty()) return 0;
    std::nth_element(peaks.begin(), peaks.begin() + peaks.size() / 2, peaks.end());
    return peaks[peaks.size() / 2];
}

TEST(SoundOutput, HalfVolumeIsIndex39) {
    // The half volume is tuned to half the pitch as well, so that the pitch tells the two halves apart.
    ScriptTest test("main.c", kAwait + R"(
        //@ without -NS
        //@ fixture tone.wav
        //@ log DSOUND device opened
        void main() {
            var handle = snd_loop(snd_create("tone.wav"), 100, 0);
            expect_true(handle != 0);
            expect(result, handle);
            AWAIT("heard1.txt");
            expect(num_sounds, 1);
            expect(snd_playing(handle), 1);
            snd_tune(handle, 50, 50, 0);
            AWAIT("heard2.txt");
            sys_exit(NULL);
        })");
    const std::vector<Window> windows = HearInTurn(test, {kTonePitch, kHalfPitch});
    // 1000 ln(39 / 63) hundredths of a decibel.
    EXPECT_NEAR(Decibels(MedianPeakAt(kHalfPitch, windows), MedianPeakAt(kTonePitch, windows)), -4.79, 0.15);
}

/// A 2D sound's balance is its place at the listener's head, without a level and wherever the camera stands and looks.
TEST(SoundOutput, BalanceMovesTheSoundBetweenTheSpeakers) {
    constexpr const char* kScenes[] = {
        "",
        "level_load(\"room.wmb\"); wait(1); camera.pan = 0;",
        "level_load(\"room.wmb\"); wait(1); camera.pan = 90;",
        "level_load(\"room.wmb\"); wait(1); camera.pan = 180;",
        "level_load(\"room.wmb\"); wait(1); vec_set(camera.x, vector(300, -200, 50));"
        "camera.pan = 225; camera.tilt = 30;",
    };
    for (const std::string scene : kScenes) {
        SCOPED_TRACE(scene);
        ScriptTest test("main.c", kAwait + R"(
            //@ without -NS
            //@ video
            //@ fixture room.wmb
            //@ fixture tone.wav
            void main() {
                )" + scene + R"(
                wait(1);
                var handle = snd_loop(snd_create("tone.wav"), 100, -100);
                AWAIT("heard1.txt");
                snd_tune(handle, 100, 50, 100);
                AWAIT("heard2.txt");
                sys_exit(NULL);
            })");
        // The pitch tells the two halves apart, however the frames fell in the capture.
        const std::vector<Window> windows = HearInTurn(test, {kTonePitch, kHalfPitch});
        ExpectLouderAt(kTonePitch, Side::kLeft, windows);
        ExpectLouderAt(kHalfPitch, Side::kRight, windows);
    }
}

TEST(SoundOutput, AnEntitySoundComesFromItsSide) {
    // Looking along x, the right hand lies toward -y. The listener follows the camera as it is rendered.
    ScriptTest test("main.c", kAwait + R"(
        //@ without -NS
        //@ video
        //@ fixture room.wmb
        //@ fixture cube.mdl
        //@ fixture tone.wav
        void main() {
            level_load("room.wmb");
            wait(1);
            vec_set(camera.x, vector(0, 0, 0));
            camera.pan = 0;
            ENTITY* source = ent_create("cube.mdl", vector(0, -100, 0), NULL);
            wait(1);
            var loop = ent_playloop(source, snd_create("tone.wav"), 100);
            expect_true(loop < 0);
            AWAIT("heard1.txt");
            source.y = 100;
            snd_tune(loop, 0, 50, 0);
            AWAIT("heard2.txt");
            sys_exit(NULL);
        })");
    const std::vector<Window> windows = HearInTurn(test, {kTonePitch, kHalfPitch});
    ExpectLouderAt(kTonePitch, Side::kRight, windows);
    ExpectLouderAt(kHalfPitch, Side::kLeft, windows);
}

TEST(SoundOutput, ATunedFrequencyLastsUntilTheNextPlay) {
    // 441 Hz at the file's rate; snd_tune's 50 percent plays at 500/1024 of it, until the SOUND is played anew.
    ScriptTest test("main.c", kAwait + R"(
        //@ without -NS
        //@ fixture tone.wav
        void main() {
            SOUND* tone = snd_create("tone.wav");
            var handle = snd_loop(tone, 100, 0);
            AWAIT("heard1.txt");
            snd_tune(handle, 0, 50, 0);
            AWAIT("heard2.txt");
            snd_stop(handle);
            snd_play(tone, 100, 0);
            AWAIT("heard3.txt");
            sys_exit(NULL);
        })");
    const std::vector<Window> windows = HearInTurn(test, {kTonePitch, kHalfPitch, kTonePitch});
    ASSERT_GT(windows.size(), 6u);
    EXPECT_NEAR(windows.front().pitch, kTonePitch, 3);
    EXPECT_NEAR(windows.back().pitch, kTonePitch, 3);
}

TEST(SoundOutput, TheBeepPlaysItsFileAtFullVolume) {
    // First the same file played at volume 100 and tuned down, so that the pitch tells it from the beep that follows.
    ScriptTest test("main.c", kAwait + R"(
        //@ without -NS
        //@ fixture tone.wav as beep.wav
        void main() {
            var handle = snd_loop(snd_create("beep.wav"), 100, 0);
            snd_tune(handle, 0, 50, 0);
            AWAIT("heard1.txt");
            snd_stop(handle);
            expect(beep(), 1);
            AWAIT("heard2.txt");
            sys_exit(NULL);
        })");
    const std::vector<Window> windows = HearInTurn(test, {kHalfPitch, kTonePitch});
    const float played = PeakAt(kHalfPitch, windows), beep = PeakAt(kTonePitch, windows);
    ASSERT_GT(played, 0) << "the play was not heard";
    ASSERT_GT(beep, 0) << "the beep was not heard";
    EXPECT_NEAR(Decibels(beep, played), 0, 1);
}

}  // namespace
}  // namespace tesmar
