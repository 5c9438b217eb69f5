// Both loaders end in the same place: a description, a format and samples of the record's own, and the record in the
// list of loaded sounds.
#include "media/sound/decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/memory/heap.h"
#include "formats/sound/wav.h"
#include "media/sound/sound_state.h"

namespace tesmar {
namespace {

// Turns a sound file in memory into a loaded record. Each loader resets the record, checks for a
// device, gets PCM samples into a block of its own, and passes that block with a format to
// Install, or ends through Fail. WAV data is copied as it stands. Ogg data goes through
// vorbisfile, which reads it by callbacks over a MemoryReader on the loader's stack. Until Install
// takes the block, the loader has to free it on failure.
constexpr int kShortestWav = 12;
constexpr int kOggReadFailed = -1;
/// The most that one sound may decode to; beyond it the sizes of DirectSound's buffer description would overflow.
constexpr uint64_t kLargestSampleBytes = std::numeric_limits<int32_t>::max();

WAVEFORMATEX ToSystem(const WaveFormat& format) {
    return {.wFormatTag = WAVE_FORMAT_PCM,
            .nChannels = format.channels,
            .nSamplesPerSec = format.samples_per_second,
            .nAvgBytesPerSec = format.average_bytes_per_second,
            .nBlockAlign = format.block_align,
            .wBitsPerSample = format.bits_per_sample,
            .cbSize = 0};
}

/// Hands the record its parts; from here on it owns them.
void Install(SoundChannel& record, const WAVEFORMATEX& format, uint8_t* samples, uint32_t bytes, uint32_t mode) {
    // The format is allocated first because the description points at this copy; the caller's
    // format is a local that ends with the loader.
    record.format = static_cast<WAVEFORMATEX*>(Mem_Alloc(sizeof(WAVEFORMATEX), "SWF"));
    record.description = static_cast<DSBUFFERDESC*>(Mem_AllocZero(sizeof(DSBUFFERDESC), "SBF"));
    *record.format = format;
    *record.description = {.dwSize = sizeof(DSBUFFERDESC),
                           .dwFlags = sound_device.default_flags,
                           .dwBufferBytes = bytes,
                           .lpwfxFormat = record.format};
    record.samples = samples;
    record.state = SoundState::kLoaded;
    // Bits 8-15 are replaced and all other bits of `mode` are dropped: a mode of 0x301 sets
    // kSoundLoop and kSound3D, but not kSoundPlaying.
    record.flags = (record.flags & ~kSoundModeMask) | (mode & kSoundModeMask) | kSoundSamples;
    SndRec_Link(record);
}

int Fail(SoundChannel& record, int32_t reason) {
    SndRec_Silence(record);
    SndRec_Reset(record);
    // Set after the reset so that the mark stands on an otherwise cleared record.
    record.flags |= kSoundLoadFailed;
    sound_device.last_error = {kSoundLoadError, reason};
    return kSoundLoadError;
}

// The memory reader that vorbisfile reads the file through.

struct MemoryReader {
    ByteSpan file;
    // Stays within 0..file.size(), because reads stop at the end and seeks are clamped; the
    // subtraction in Ogg_MemRead relies on it.
    size_t position = 0;
};

size_t Ogg_MemRead(void* buffer, size_t size, size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    if (size == 0 || count == 0) return 0;
    // The product is formed in 64 bits, since size_t has 32 here and could wrap.
    const uint64_t wanted = uint64_t{size} * count;
    const size_t bytes = static_cast<size_t>(std::min<uint64_t>(wanted, reader.file.size() - reader.position));
    std::memcpy(buffer, reader.file.data() + reader.position, bytes);
    reader.position += bytes;
    // Counts whole items, as fread does: with items of 4 bytes and 10 bytes left, 10 are copied
    // and passed over, but 2 is returned.
    return bytes / size;
}

// Reporting success tells vorbisfile that the stream can seek, without which ov_pcm_total would
// give an error instead of a length.
int Ogg_MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.file.size());
    // In a file of 100 bytes at position 40, SEEK_CUR with 80 exceeds the 60 that remain and lands
    // on 100; with -50 it lands on 0.
    const ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(reader.position)
                             : whence == SEEK_END ? size
                                                  : 0;
    // An offset near the limits of 64 bits must not wrap: what lies beyond either end is that end.
    const ogg_int64_t target = offset > size - base ? size : offset < -base ? 0 : base + offset;
    reader.position = static_cast<size_t>(std::clamp<ogg_int64_t>(target, 0, size));
    return 0;
}

// The bytes belong to the loader's caller, so there is nothing to close.
int Ogg_MemClose(void*) { return 0; }

long Ogg_MemTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

/// Decodes the whole stream; the byte count is what was decoded, which a cut file makes less than it announced.
int Ogg_DecodeAll(OggVorbis_File& decoder, WAVEFORMATEX& format, uint8_t*& samples, uint32_t& byte_count) {
    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    // A negative error from ov_pcm_total is caught by the test on frames.
    if (!info || info->channels < 1 || info->rate < 1 || frames < 1) return kOggReadFailed;
    const uint64_t bytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(info->channels) * 2;
    // Tested before any narrowing, so the casts to size_t, int and uint32_t below keep the value.
    // One second of stereo at 44100 gives 176400 bytes.
    if (bytes > kLargestSampleBytes) return kOggReadFailed;
    samples = static_cast<uint8_t*>(Mem_TryAlloc(static_cast<size_t>(bytes), "SSM"));
    if (!samples) return kOggReadFailed;

    size_t done = 0;
    int bitstream = 0;
    while (done < bytes) {
        const int wanted = static_cast<int>(std::min<uint64_t>(bytes - done, std::numeric_limits<int>::max()));
        // Asks for little-endian, 16-bit, signed samples. One call may return far less than
        // wanted, hence the loop.
        const long got = ov_read(&decoder, reinterpret_cast<char*>(samples) + done, wanted, 0, 2, 1, &bitstream);
        if (got < 0) {
            Mem_Free(samples);
            // Cleared so that the loader's own Mem_Free does not free the block twice.
            samples = nullptr;
            return static_cast<int>(got);
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    const auto channels = static_cast<uint16_t>(info->channels);
    const auto rate = static_cast<uint32_t>(info->rate);
    format = {.wFormatTag = WAVE_FORMAT_PCM,
              .nChannels = channels,
              .nSamplesPerSec = rate,
              .nAvgBytesPerSec = rate * channels * 2,
              .nBlockAlign = static_cast<uint16_t>(channels * 2),
              .wBitsPerSample = 16,
              .cbSize = 0};
    byte_count = static_cast<uint32_t>(done);
    // When nothing was decoded the block is still allocated, and the loader frees it.
    return done > 0 ? 0 : kOggReadFailed;
}

}  // namespace

int SndRec_LoadWav(SoundChannel& record, ByteSpan file, uint32_t mode) {
    SndRec_Reset(record);
    // Without a device the load counts as a success, but the record stays reset and has no
    // samples.
    if (!Snd_HasDevice()) return 0;
    if (file.size() < kShortestWav) return Fail(record, static_cast<int32_t>(WavFault::kNotRiffWave));
    const WavParse parse = Wav_Parse(file);
    if (parse.fault != WavFault::kNone) return Fail(record, static_cast<int32_t>(parse.fault));
    const ByteSpan pcm = parse.wav.samples;
    // At least one byte is requested, so an empty data part does not turn into a request for zero
    // bytes.
    auto* samples = static_cast<uint8_t*>(Mem_TryAlloc(std::max<size_t>(pcm.size(), 1), "SSM"));
    if (!samples) return Fail(record, 0);
    std::memcpy(samples, pcm.data(), pcm.size());
    Install(record, ToSystem(parse.wav.format), samples, static_cast<uint32_t>(pcm.size()), mode);
    return 0;
}

int SndRec_LoadOgg(SoundChannel& record, ByteSpan file, uint32_t mode) {
    SndRec_Reset(record);
    if (!Snd_HasDevice()) return 0;
    MemoryReader reader{file};
    const ov_callbacks callbacks{Ogg_MemRead, Ogg_MemSeek, Ogg_MemClose, Ogg_MemTell};
    OggVorbis_File decoder;
    if (const int opened = ov_test_callbacks(&reader, &decoder, nullptr, 0, callbacks); opened != 0) {
        return Fail(record, opened);  // a failed test leaves nothing to clear
    }
    WAVEFORMATEX format{};
    uint8_t* samples = nullptr;
    uint32_t bytes = 0;
    // The test above read only the headers; this completes the opening. From here on the decoder
    // holds resources, so each path must reach ov_clear, and `reader` must live until then.
    int result = ov_test_open(&decoder);
    if (result == 0) result = Ogg_DecodeAll(decoder, format, samples, bytes);
    ov_clear(&decoder);
    if (result != 0) {
        Mem_Free(samples);
        return Fail(record, result);
    }
    Install(record, format, samples, bytes, mode);
    return 0;
}

}  // namespace tesmar
