// Any bytes decode without harm, and any bytes come back from being coded.
#include "base/lzss.h"

#include <cstdlib>

#include "fuzz.h"

namespace tesmar {

std::vector<Bytes> FuzzSeeds() { return {Lzss_Encode(AsBytes("a rose is a rose is a rose")), Bytes(5000, ' ')}; }

void FuzzOne(ByteSpan input) {
    Bytes out(input.size() * 2);
    Lzss_Decode(out, input);

    const uint8_t key = input.empty() ? 0 : input[0];
    if (Lzss_DecodeExact(Lzss_Encode(input, key), input.size(), key) != Bytes(input.begin(), input.end())) std::abort();
}

}  // namespace tesmar
