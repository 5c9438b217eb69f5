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

/// The samples captured since StartCapture.
std::vector<float> Captured() {
    std::ifstream file(CapturePath(), std::ios::binary);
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

/// The peaks of the left and the right channel over a stretch of interleaved samples.
std::pair<float, float> ChannelPeaks(const std::vector<float>& samples, size_t first, size_t last) {
    float left = 0, right = 0;
    for (size_t i = first & ~size_t{1}; i + 1 < last; i += 2) {
        left = std::max(left, std::fabs(samples[i]));
        right = std::max(right, std::fabs(samples[i + 1]));
    }
    return {left, right};
}

/// The channel peaks of the first and the last 30 percent of what was heard.
struct Sides {
    std::pair<float, float> early, late;
};
enum class Side { kLeft, kRight };

/// Expects one channel to be clearly the louder.
void ExpectLouder(Side side, std::pair<float, float> peaks) {
    const auto [left, right] = peaks;
    if (side == Side::kLeft) {
        EXPECT_GT(left, 1.5f * right) << "left " << left << ", right " << right;
    } else {
        EXPECT_GT(right, 1.5f * left) << "left " << left << ", right " << right;
    }
}

Sides EarlyAndLate(const std::vector<float>& samples) {
    size_t first = 0, last = samples.size();
    while (first < last && std::fabs(samples[first]) < 1e-4f) ++first;
    while (last > first && std::fabs(samples[last - 1]) < 1e-4f) --last;
    const size_t share = (last - first) * 3 / 10;
    return {ChannelPeaks(samples, first, first + share), ChannelPeaks(samples, last - share, last)};
}

TEST(SoundOutput, BalanceMovesTheSoundBetweenTheSpeakers) {
    StartCapture();
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ fixture tone.wav
        #include "expect.h"
        void main() {
            var handle = snd_loop(snd_create("tone.wav"), 100, -100);
            wait(40);
            snd_tune(handle, 100, 0, 100);
            wait(40);
            sys_exit(NULL);
        })");
    test.Run();
    const Sides sides = EarlyAndLate(Captured());
    ExpectLouder(Side::kLeft, sides.early);
    ExpectLouder(Side::kRight, sides.late);
}

TEST(SoundOutput, AnEntitySoundComesFromItsSide) {
    // Looking along x, the right hand lies toward -y. The listener follows the camera as it is rendered.
    StartCapture();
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
            expect_true(ent_playloop(source, snd_create("tone.wav"), 100) < 0);
            wait(40);
            source.y = 100;
            wait(40);
            sys_exit(NULL);
        })");
    test.Run();
    const Sides sides = EarlyAndLate(Captured());
    ExpectLouder(Side::kRight, sides.early);
    ExpectLouder(Side::kLeft, sides.late);
}

}  // namespace
}  // namespace tesmar
