// The WAV reader against files that ffmpeg writes, and against cut and forged ones.
#include "formats/sound/wav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace tesmar {
namespace {

/// What ffmpeg writes for a tone of a tenth of a second with these output options. It goes through a file, since
/// ffmpeg can give a pipe no lengths.
Bytes Ffmpeg(const std::string& options) {
    const std::string path = testing::TempDir() + "ffmpeg_tone.wav";
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=441:sample_rate=22050:duration=0.1 " + options + " " +
        path;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void PutU32(Bytes& file, size_t offset, uint32_t value) { std::memcpy(file.data() + offset, &value, 4); }
void PutU16(Bytes& file, size_t offset, uint16_t value) { std::memcpy(file.data() + offset, &value, 2); }

/// A minimal file: the header, a 16-byte format body and the samples.
Bytes Plain(uint16_t channels, uint16_t bits, uint32_t rate, size_t sample_bytes) {
    Bytes file(44 + sample_bytes, 0x11);
    std::memcpy(file.data(), "RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    PutU32(file, 4, static_cast<uint32_t>(file.size() - 8));
    PutU16(file, 20, 1);
    PutU16(file, 22, channels);
    PutU32(file, 24, rate);
    PutU32(file, 28, rate * channels * bits / 8);
    PutU16(file, 32, 0);  // a wrong block align, which the reader derives anew
    PutU16(file, 34, bits);
    std::memcpy(file.data() + 36, "data", 4);
    PutU32(file, 40, static_cast<uint32_t>(sample_bytes));
    return file;
}

TEST(Wav, ReadsWhatFfmpegWrites) {
    struct Case {
        std::string options;
        uint16_t channels, bits, block_align;
        uint32_t rate;
    };
    for (const Case& c :
         {Case{"-ac 1 -c:a pcm_s16le", 1, 16, 2, 22050}, Case{"-ac 1 -c:a pcm_u8 -ar 11025", 1, 8, 1, 11025},
          Case{"-ac 2 -c:a pcm_s16le", 2, 16, 4, 22050}}) {
        const Bytes file = Ffmpeg(c.options);  // with a LIST chunk between the format and the samples
        const WavParse parse = Wav_Parse(file);
        ASSERT_EQ(parse.fault, WavFault::kNone) << c.options;
        const WaveFormat& format = parse.wav.format;
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bits_per_sample, c.bits);
        EXPECT_EQ(format.block_align, c.block_align);
        EXPECT_EQ(format.samples_per_second, c.rate);
        const double blocks = static_cast<double>(parse.wav.samples.size()) / c.block_align;
        EXPECT_NEAR(blocks, c.rate / 10.0, 1.0);
        // The samples end the file, but for the byte that pads a chunk of odd length.
        EXPECT_LE(file.data() + file.size() - (parse.wav.samples.data() + parse.wav.samples.size()), 1);
    }
}

TEST(Wav, RefusesForgedFiles) {
    const Bytes good = Plain(1, 16, 22050, 64);
    ASSERT_EQ(Wav_Parse(good).fault, WavFault::kNone);
    ASSERT_EQ(Wav_Parse(good).wav.samples.size(), 64u);

    struct Case {
        const char* what;
        void (*forge)(Bytes& file);
        WavFault fault;
    };
    const Case cases[] = {
        {"not RIFF", [](Bytes& f) { f[0] = 'X'; }, WavFault::kNotRiffWave},
        {"longer than its RIFF length", [](Bytes& f) { PutU32(f, 4, 20); }, WavFault::kNotRiffWave},
        {"cut below 36 bytes", [](Bytes& f) { f.resize(30); }, WavFault::kNotRiffWave},
        {"fmt at byte 24",
         [](Bytes& f) {
             f.insert(f.begin() + 12, 12, 0);
             PutU32(f, 4, uint32_t(f.size() - 8));
         },
         WavFault::kNoFormat},
        {"floating point", [](Bytes& f) { PutU16(f, 20, 3); }, WavFault::kEncoding},
        {"extensible", [](Bytes& f) { PutU16(f, 20, 0xFFFE); }, WavFault::kEncoding},
        {"24 bits", [](Bytes& f) { PutU16(f, 34, 24); }, WavFault::kEncoding},
        {"three channels", [](Bytes& f) { PutU16(f, 22, 3); }, WavFault::kEncoding},
        {"rate 0", [](Bytes& f) { PutU32(f, 24, 0); }, WavFault::kEncoding},
        {"no data tag", [](Bytes& f) { f[36] = 'D'; }, WavFault::kNoData},
        {"data past the end", [](Bytes& f) { PutU32(f, 40, 65); }, WavFault::kNoData},
        {"data length that wraps", [](Bytes& f) { PutU32(f, 40, 0xFFFFFFF8); }, WavFault::kNoData},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.forge(file);
        EXPECT_EQ(Wav_Parse(file).fault, c.fault) << c.what;
    }
}

TEST(Wav, FindsTagsOnlyWithinTheirPositions) {
    const Bytes file = Plain(1, 8, 8000, 4);
    EXPECT_EQ(Riff_FindTag(file, 12, Riff_Tag("fmt "), 12), 12u);
    EXPECT_EQ(Riff_FindTag(file, 13, Riff_Tag("fmt "), 12), std::nullopt);
    EXPECT_EQ(Riff_FindTag(file, 36, Riff_Tag("data"), 1), 36u);
    EXPECT_EQ(Riff_FindTag(file, file.size() - 3, Riff_Tag("data"), 100), std::nullopt);
}

}  // namespace
}  // namespace tesmar
