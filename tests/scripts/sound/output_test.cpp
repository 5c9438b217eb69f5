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

/// The peak of every block of 10 ms that is not silent.
std::vector<float> BlockPeaks(const std::vector<float>& samples) {
    constexpr size_t kBlock = 960;
    std::vector<float> peaks;
    for (size_t first = 0; first + kBlock <= samples.size(); first += kBlock) {
        float peak = 0;
        for (size_t i = first; i < first + kBlock; ++i) peak = std::max(peak, std::fabs(samples[i]));
        if (peak > 1e-4f) peaks.push_back(peak);
    }
    return peaks;
}

double Decibels(float level, float reference) { return 20 * std::log10(level / reference); }

TEST(SoundOutput, HalfVolumeIsIndex39) {
    StartCapture();
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ fixture tone.wav
        //@ log DSOUND device opened
        #include "expect.h"
        void main() {
            var handle = snd_loop(snd_create("tone.wav"), 100, 0);
            expect_true(handle != 0);
            expect(result, handle);
            wait(40);
            expect(num_sounds, 1);
            expect(snd_playing(handle), 1);
            snd_tune(handle, 50, 0, 0);
            wait(40);
            sys_exit(NULL);
        })");
    test.Run();
    const std::vector<float> peaks = BlockPeaks(Captured());
    ASSERT_GT(peaks.size(), 8u);
    const float loud = *std::max_element(peaks.begin(), peaks.end());
    // 1000 ln(39 / 63) hundredths of a decibel.
    EXPECT_NEAR(Decibels(peaks[peaks.size() - 2], loud), -4.79, 0.15);
}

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

/// Runs a script that plays the tone until the file tune.txt exists, then tunes it to half its pitch and plays on until
/// done.txt exists, and gives back what was heard. Each half lasts until the capture holds enough of it: how much of a
/// frame's sound reaches the capture, and how much silence breaks it up, depend on how loaded the machine is.
std::vector<Window> HearBothHalves(ScriptTest& test) {
    constexpr int kEnough = 6;  // windows, of which one may span the change
    // The capture grows by many seconds of sound: judge only the windows that are new since the last look.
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
    if (test.WaitUntil(heard(kTonePitch), "the tone")) {
        test.folder.Write("tune.txt", "");
        if (test.WaitUntil(heard(kHalfPitch), "the tuned tone")) test.folder.Write("done.txt", "");
    }
    test.Finish();
    return Windows(Captured());
}

TEST(SoundOutput, BalanceMovesTheSoundBetweenTheSpeakers) {
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ fixture tone.wav
        #include "expect.h"
        void main() {
            var handle = snd_loop(snd_create("tone.wav"), 100, -100);
            var file = 0;
            while (file == 0) { file = file_open_read("tune.txt"); wait(1); }
            file_close(file);
            snd_tune(handle, 100, 50, 100);
            file = 0;
            while (file == 0) { file = file_open_read("done.txt"); wait(1); }
            file_close(file);
            sys_exit(NULL);
        })");
    // The pitch tells the two halves apart, however the frames fell in the capture.
    const std::vector<Window> windows = HearBothHalves(test);
    ExpectLouderAt(kTonePitch, Side::kLeft, windows);
    ExpectLouderAt(kHalfPitch, Side::kRight, windows);
}

TEST(SoundOutput, AnEntitySoundComesFromItsSide) {
    // Looking along x, the right hand lies toward -y. The listener follows the camera as it is rendered.
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ video
        //@ fixture room.wmb
        //@ fixture cube.mdl
        //@ fixture tone.wav
        #include "expect.h"
        void main() {
            level_load("room.wmb");
            wait(1);
            vec_set(camera.x, vector(0, 0, 0));
            camera.pan = 0;
            ENTITY* source = ent_create("cube.mdl", vector(0, -100, 0), NULL);
            wait(1);
            var loop = ent_playloop(source, snd_create("tone.wav"), 100);
            expect_true(loop < 0);
            var file = 0;
            while (file == 0) { file = file_open_read("tune.txt"); wait(1); }
            file_close(file);
            source.y = 100;
            snd_tune(loop, 0, 50, 0);
            file = 0;
            while (file == 0) { file = file_open_read("done.txt"); wait(1); }
            file_close(file);
            sys_exit(NULL);
        })");
    const std::vector<Window> windows = HearBothHalves(test);
    ExpectLouderAt(kTonePitch, Side::kRight, windows);
    ExpectLouderAt(kHalfPitch, Side::kLeft, windows);
}

TEST(SoundOutput, ATunedFrequencyLastsUntilTheNextPlay) {
    // 441 Hz at the file's rate; snd_tune's 50 percent plays at 500/1024 of it, until the SOUND is played anew.
    StartCapture();
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ fixture tone.wav
        #include "expect.h"
        void main() {
            SOUND* tone = snd_create("tone.wav");
            var handle = snd_loop(tone, 100, 0);
            wait(100);
            snd_tune(handle, 0, 50, 0);
            wait(200);  // the first sound of a process is heard late
            snd_stop(handle);
            snd_play(tone, 100, 0);
            wait(100);
            sys_exit(NULL);
        })");
    test.Run();
    const std::vector<Window> windows = Windows(Captured());
    ASSERT_GT(windows.size(), 6u);
    const auto lower = [](const Window& a, const Window& b) { return a.pitch < b.pitch; };
    EXPECT_NEAR(windows.front().pitch, kTonePitch, 3);
    EXPECT_NEAR(std::min_element(windows.begin(), windows.end(), lower)->pitch, kHalfPitch, 3);
    EXPECT_NEAR(windows.back().pitch, kTonePitch, 3);
}

/// The loudest peak of a channel where the sound has that pitch; 0 where it was not heard.
float PeakAt(double pitch, const std::vector<Window>& windows) {
    float peak = 0;
    for (const Window& window : windows) {
        if (std::fabs(window.pitch - pitch) <= 3) peak = std::max({peak, window.left, window.right});
    }
    return peak;
}

TEST(SoundOutput, TheBeepPlaysItsFileAtFullVolume) {
    // First the same file played at volume 100 and tuned down, so that the pitch tells it from the beep that follows.
    StartCapture();
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ fixture tone.wav as beep.wav
        #include "expect.h"
        void main() {
            var handle = snd_loop(snd_create("beep.wav"), 100, 0);
            snd_tune(handle, 0, 50, 0);
            wait(200);  // the first sound of a process is heard late
            snd_stop(handle);
            expect(beep(), 1);
            wait(100);
            sys_exit(NULL);
        })");
    test.Run();
    const std::vector<Window> windows = Windows(Captured());
    const float played = PeakAt(kHalfPitch, windows), beep = PeakAt(kTonePitch, windows);
    ASSERT_GT(played, 0) << "the play was not heard";
    ASSERT_GT(beep, 0) << "the beep was not heard";
    EXPECT_NEAR(Decibels(beep, played), 0, 1);
}

}  // namespace
}  // namespace tesmar
