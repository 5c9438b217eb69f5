// RIFF WAVE files: the plain PCM shape that the sound device plays, with one or two channels of 8 or 16 bits.
//
// The reader is strict about the header and lenient about what lies between the format and the samples: after a
// 16-byte "fmt " body it looks for the "data" tag byte by byte, so a "fact" or "LIST" chunk in between is skipped.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace tesmar {

/// PCM as the system describes it; block_align is always derived from the channels and bits.
struct WaveFormat {
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t average_bytes_per_second = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
};

/// Why a file was refused; the loader keeps it as the secondary word of its error.
enum class WavFault : int32_t {
    kNone = 0,
    kNotRiffWave,  ///< the header is missing, or the file is longer than the RIFF length says
    kNoFormat,     ///< no "fmt " chunk in the first bytes, or one that the file cuts off
    kEncoding,     ///< not PCM, not one or two channels, not 8 or 16 bits, or a rate of 0
    kNoData,       ///< no "data" chunk, or one that claims more bytes than the file holds
};

struct WavFile {
    WaveFormat format;
    ByteSpan samples;  ///< inside the parsed bytes
};

struct WavParse {
    WavFault fault = WavFault::kNone;
    WavFile wav;
};

/// Reads a whole file. The samples point into `file`, which the caller keeps alive.
WavParse Wav_Parse(ByteSpan file);

/// The first of `count` byte positions from `start` at which the four bytes of `tag` begin, or nothing.
std::optional<size_t> Riff_FindTag(ByteSpan file, size_t start, uint32_t tag, size_t count);

/// The 32-bit value of four characters as they stand in a file.
constexpr uint32_t Riff_Tag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

}  // namespace tesmar
