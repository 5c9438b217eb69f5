// Every offset is checked against the file's end before it is read, and sums are taken in 64 bits, so that a forged
// length can neither wrap nor point past the bytes.
#include "formats/sound/wav.h"

namespace tesmar {
namespace {

constexpr size_t kShortestFile = 36;
constexpr size_t kRiffHeader = 8;   // "RIFF" and the length that follows it
constexpr size_t kFirstChunk = 12;  // behind "WAVE"
constexpr size_t kFormatPositions = 12;
constexpr size_t kFormatChunk = 24;  // tag, length and a 16-byte body
constexpr size_t kChunkHeader = 8;
constexpr uint16_t kPcmTag = 1;

uint32_t U32At(ByteSpan file, size_t offset) { return ByteReader(file.subspan(offset)).U32(); }

bool IsRiffWave(ByteSpan file) {
    if (file.size() < kShortestFile) return false;
    if (U32At(file, 0) != Riff_Tag("RIFF") || U32At(file, 8) != Riff_Tag("WAVE")) return false;
    return file.size() <= uint64_t{U32At(file, 4)} + kRiffHeader;
}

std::optional<WaveFormat> ReadFormat(ByteSpan file, size_t chunk) {
    ByteReader in(file.subspan(chunk + kChunkHeader));
    const uint16_t tag = in.U16();
    WaveFormat format;
    format.channels = in.U16();
    format.samples_per_second = in.U32();
    format.average_bytes_per_second = in.U32();
    in.Skip(2);  // the file's own block align, which is derived instead
    format.bits_per_sample = in.U16();
    if (!in.Ok() || tag != kPcmTag || (format.channels != 1 && format.channels != 2)) return std::nullopt;
    if ((format.bits_per_sample != 8 && format.bits_per_sample != 16) || format.samples_per_second == 0) {
        return std::nullopt;
    }
    format.block_align = static_cast<uint16_t>(format.channels * format.bits_per_sample / 8);
    return format;
}

}  // namespace

std::optional<size_t> Riff_FindTag(ByteSpan file, size_t start, uint32_t tag, size_t count) {
    for (size_t position = start; position - start < count && position + 4 <= file.size(); ++position) {
        if (U32At(file, position) == tag) return position;
    }
    return std::nullopt;
}

WavParse Wav_Parse(ByteSpan file) {
    if (!IsRiffWave(file)) return {WavFault::kNotRiffWave};
    const auto format_chunk = Riff_FindTag(file, kFirstChunk, Riff_Tag("fmt "), kFormatPositions);
    if (!format_chunk || *format_chunk + kFormatChunk > file.size()) return {WavFault::kNoFormat};
    const auto format = ReadFormat(file, *format_chunk);
    if (!format) return {WavFault::kEncoding};

    const size_t search_from = *format_chunk + kFormatChunk;
    const size_t positions = file.size() - search_from;
    if (positions < kChunkHeader) return {WavFault::kNoData};
    // Only positions that leave room for the chunk's length can hold a data chunk.
    const auto data = Riff_FindTag(file, search_from, Riff_Tag("data"), positions - kChunkHeader + 1);
    if (!data) return {WavFault::kNoData};
    const uint64_t length = U32At(file, *data + 4);
    if (file.size() - *data - kChunkHeader < length) return {WavFault::kNoData};
    return {WavFault::kNone, {*format, file.subspan(*data + kChunkHeader, static_cast<size_t>(length))}};
}

}  // namespace tesmar
