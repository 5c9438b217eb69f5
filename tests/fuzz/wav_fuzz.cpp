// The WAV reader on every input: whatever it accepts lies inside the input and is whole blocks of its format.
#include <cstdlib>
#include <cstring>

#include "formats/sound/wav.h"
#include "fuzz.h"

namespace tesmar {

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    std::vector<uint8_t> file(52, 0);
    std::memcpy(file.data(),
                "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\x08\0\0\0", 44);
    std::vector<uint8_t> with_list = file;
    with_list.insert(with_list.begin() + 36, {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
    with_list[4] += 12;
    return {file, with_list};
}

void FuzzOne(std::span<const uint8_t> input) {
    const WavParse parse = Wav_Parse(input);
    if (parse.fault != WavFault::kNone) return;
    const ByteSpan samples = parse.wav.samples;
    if (samples.data() < input.data() || samples.data() + samples.size() > input.data() + input.size()) std::abort();
    const WaveFormat& format = parse.wav.format;
    if (format.block_align != format.channels * format.bits_per_sample / 8 || format.samples_per_second == 0)
        std::abort();
}

}  // namespace tesmar
