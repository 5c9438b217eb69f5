// Sound, video and input against what they are made of: loading an Ogg file against bare vorbisfile, a 1080p video
// frame against a memcpy of it, and playing a sound again against playing it for the first time.
#include <windows.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/input/input.h"
#include "media/player/frame_copy.h"
#include "media/sound/decode.h"
#include "media/sound/device.h"
#include "media/sound/sound_state.h"
#include "support/bench.h"

namespace tesmar {
namespace {

using bench::Keep;
using bench::Report;
using bench::Seconds;

// Compares loading an Ogg file, copying a video frame, playing a sound again and polling the input
// with a plain counterpart of each. The Report functions prepare their own data and time both
// sides, and main runs the two that need no sound device first. This function reads the Ogg file
// from a stage directory next to the program's folder. If the file cannot be opened the vector is
// empty, and ReportOggLoading then skips its test.
std::vector<uint8_t> MadeByOggenc(const char* name) {
    char program[MAX_PATH];
    const std::string path(program, GetModuleFileNameA(nullptr, program, MAX_PATH));
    std::ifstream file(path.substr(0, path.find_last_of('\\')) + "\\..\\stage\\media\\" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// What a program that uses vorbisfile alone would do: open the file in memory and decode it into one buffer.
size_t DecodeBare(const std::vector<uint8_t>& file) {
    // Plays the part of an open file. at never passes the size of the vector, and the read
    // callback relies on that, because its unsigned subtraction would wrap round otherwise.
    struct Reader {
        const std::vector<uint8_t>* file;
        size_t at = 0;
    } reader{&file};
    const ov_callbacks callbacks{[](void* out, size_t size, size_t count, void* source) -> size_t {
                                     auto& r = *static_cast<Reader*>(source);
                                     // With 10 bytes left, a request for 8500 copies 10, and the
                                     // next one returns 0, which means the end of the file.
                                     const size_t bytes = std::min(size * count, r.file->size() - r.at);
                                     std::memcpy(out, r.file->data() + r.at, bytes);
                                     r.at += bytes;
                                     return bytes / size;
                                 },
                                 [](void* source, ogg_int64_t offset, int whence) {
                                     auto& r = *static_cast<Reader*>(source);
                                     const auto size = static_cast<ogg_int64_t>(r.file->size());
                                     // SEEK_SET takes the last branch. vorbisfile needs working
                                     // seeks to find the total length, which sizes the buffer
                                     // below.
                                     const ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(r.at)
                                                              : whence == SEEK_END ? size
                                                                                   : 0;
                                     r.at = static_cast<size_t>(std::clamp<ogg_int64_t>(base + offset, 0, size));
                                     return 0;
                                 },
                                 [](void*) { return 0; },
                                 [](void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }};
    OggVorbis_File decoder;
    if (ov_open_callbacks(&reader, &decoder, nullptr, 0, callbacks) != 0) return 0;
    // Samples per channel, times channels, times 2 bytes: a second of 44,100 Hz stereo takes
    // 176,400 bytes.
    std::vector<char> pcm(static_cast<size_t>(ov_pcm_total(&decoder, -1)) * ov_info(&decoder, -1)->channels * 2);
    size_t done = 0;
    int stream = 0;
    // ov_read may deliver less than was asked, so it is called until the buffer is full. Zero
    // marks the end and a negative value an error, and both stop the loop.
    for (long got; done < pcm.size() &&
                   (got = ov_read(&decoder, pcm.data() + done, int(pcm.size() - done), 0, 2, 1, &stream)) > 0;) {
        done += static_cast<size_t>(got);
    }
    ov_clear(&decoder);
    return done;
}

void ReportOggLoading() {
    const std::vector<uint8_t> file = MadeByOggenc("long.ogg");
    if (file.empty()) return (void)std::printf("long.ogg is missing: build the stage\n");
    const auto load = [&] {
        SoundChannel* record = SndRec_New();
        Keep(SndRec_LoadOgg(*record, file, 0));
        SndRec_Free(record);
    };
    const auto bare = [&] { Keep(DecodeBare(file)); };
    // Taken in turns, so that a busy moment of the machine does not fall on one side alone.
    double ours = 1e9, theirs = 1e9;
    // The best of the rounds counts, because a disturbance can only make a run longer.
    for (int round = 0; round < 3; ++round) {
        ours = std::min(ours, Seconds(load, 2));
        theirs = std::min(theirs, Seconds(bare, 2));
    }
    Report({"load 20 s of Ogg Vorbis into a sound", ours}, {"decode it with vorbisfile alone", theirs}, 1.2);
}

void ReportVideoFrame() {
    constexpr int kWidth = 1920, kHeight = 1080;
    const size_t pitch = Frame_DibPitch(kWidth);
    // rows is the stop between the two copies: the first fills it and the second reads it with the
    // same pitch. The texture takes 1920 * 4 * 1080 = 8,294,400 bytes.
    std::vector<uint8_t> sample(pitch * kHeight, 0x5A), rows(sample.size()), texture(size_t(kWidth) * 4 * kHeight);
    std::vector<uint8_t> copy(sample.size());
    // Both copies run one after the other on this thread, so the figure is the sum of their costs.
    const double ours = Seconds([&] {
        Frame_CopyDib(sample.data(), kWidth, kHeight, rows.data());  // on the streaming thread
        Frame_CopyToTexture({rows.data(), kWidth, kHeight, pitch}, texture.data(), size_t(kWidth) * 4, kWidth, kHeight,
                            VideoTextureFormat::kX8R8G8B8);  // on the engine's, into the locked texture
        Keep(texture[0]);
    });
    Report({"a 1080p frame from sample to 32-bit texture", ours},
           {"memcpy of the frame", Seconds([&] {
                std::memcpy(copy.data(), sample.data(), sample.size());
                Keep(copy[0]);
            })},
           3);
}

/// A second of a tone, loaded as a WAV file would be.
SoundChannel* ToneRecord() {
    constexpr uint32_t kRate = 22050;
    // A header of 44 bytes and 22,050 samples of 2 bytes make 44,144. The samples stay zero, so
    // the sound is silent, but there is just as much to copy.
    std::vector<uint8_t> file(44 + kRate * 2, 0);
    std::memcpy(file.data(), "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24);
    const uint32_t fields[] = {kRate, kRate * 2, 0x00100002, 0x61746164, kRate * 2};
    // Five words of 4 bytes fill offsets 24 to 43, right up to the samples. WAV fields are
    // little-endian, like the memory here, so they are copied as they stand.
    std::memcpy(file.data() + 24, fields, sizeof fields);
    // A RIFF length leaves out the first 8 bytes of the file, which gives 44,136.
    const uint32_t riff_length = static_cast<uint32_t>(file.size() - 8);
    std::memcpy(file.data() + 4, &riff_length, 4);
    SoundChannel* record = SndRec_New();
    SndRec_LoadWav(*record, file, 0);
    return record;
}

void ReportPlayingAgain() {
    constexpr int kPlays = 50;
    SoundChannel* record = ToneRecord();
    uint32_t handle = 1;
    // The handle stays 1 throughout, so every play after the first repeats one that the channel
    // already knows.
    const double again = Seconds([&] {
        for (int i = 0; i < kPlays; ++i) Keep(Snd_PlayOnChannel(record, 1, 40, 0, 0));
    });
    const double cold = Seconds([&] {
        // Each play also gets a new handle, so that it cannot pass for a repeat. handle is
        // captured by reference and keeps counting if the block runs again.
        for (int i = 0; i < kPlays; ++i) {
            SndRec_Silence(*record);  // so the channel must make its buffer and copy the samples anew
            Keep(Snd_PlayOnChannel(record, ++handle, 40, 0, 0));
        }
    });
    // Played before the counter is read, so that a buffer made for this handle is not counted
    // among the replays.
    Snd_PlayOnChannel(record, 7, 40, 0, 0);
    const int before_replays = sound_device.buffers_created;
    for (int i = 0; i < kPlays; ++i) Snd_PlayOnChannel(record, 7, 40, 0, 0);
    Report({"play a sound again on its channel", again}, {"play it on a fresh buffer", cold});
    bench::ReportFigure("buffers made, and so samples copied, by 50 more plays of a handle that plays",
                        sound_device.buffers_created - before_replays, "buffers");
    SndRec_Free(record);
}

void ReportInputUpdate() {
    Input_Init(kInputAll);
    Report({"Input_Update", Seconds([] {
                for (int i = 0; i < 1000; ++i) Keep(Input_Update());
            })},
           {"GetCursorPos", Seconds([] {
                POINT point;
                for (int i = 0; i < 1000; ++i) Keep(GetCursorPos(&point));
            })});
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    ReportVideoFrame();
    ReportInputUpdate();
    // A machine without sound is not a failure: the sound tests are skipped, and the comma
    // expression makes the program return 0.
    if (Snd_Init(GetDesktopWindow()) != 0 || !Snd_HasDevice()) return std::printf("no sound device\n"), 0;
    ReportOggLoading();
    ReportPlayingAgain();
    Snd_ReleaseDevice();
}
