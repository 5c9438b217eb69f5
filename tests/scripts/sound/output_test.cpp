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
#include <vector>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

std::string CapturePath() {
    std::string path = std::string("Z:") + std::getenv("SOUND_CAPTURE");
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

/// The samples captured from `start` on, in samples.
std::vector<float> Captured(size_t start) {
    std::ifstream file(CapturePath(), std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(file), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return {samples.begin() + std::min(start, samples.size()), samples.end()};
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
    const size_t start = Captured(0).size();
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
    const std::vector<float> peaks = BlockPeaks(Captured(start));
    ASSERT_GT(peaks.size(), 8u);
    const float loud = *std::max_element(peaks.begin(), peaks.end());
    // 1000 ln(39 / 63) hundredths of a decibel.
    EXPECT_NEAR(Decibels(peaks[peaks.size() - 2], loud), -4.79, 0.15);
}

}  // namespace
}  // namespace tesmar
