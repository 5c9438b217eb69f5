#include "net/wire/packing.h"

#include <algorithm>

#include "base/lzss.h"

namespace tesmar::net {
namespace {

constexpr uint8_t kKeyByte = 0x6B;
constexpr size_t kCheckSize = 2;

/// FNV-1a over the three words, folded to 16 bits.
uint32_t Mix(uint32_t hash, uint32_t word) {
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((word >> (8 * i)) & 0xFF)) * 16777619u;
    return hash;
}

}  // namespace

uint16_t Packing_CheckWord(const PackingKey& key, size_t raw_size) {
    uint32_t hash = 2166136261u;
    hash = Mix(hash, static_cast<uint32_t>(key.key));
    hash = Mix(hash, static_cast<uint32_t>(raw_size));
    hash = Mix(hash, key.code_size);
    return static_cast<uint16_t>(hash ^ (hash >> 16));
}

Bytes Packing_Pack(ByteSpan raw, const PackingKey& key) {
    Bytes packet = Lzss_Encode(raw, kKeyByte);
    const uint16_t check = Packing_CheckWord(key, raw.size());
    packet.push_back(static_cast<uint8_t>(check));
    packet.push_back(static_cast<uint8_t>(check >> 8));
    return packet;
}

std::optional<Bytes> Packing_Unpack(ByteSpan packet, const PackingKey& key) {
    if (packet.size() <= kCheckSize) return std::nullopt;
    const ByteSpan packed = packet.first(packet.size() - kCheckSize);
    // Room for all that the packet can hold, but one byte more than the limit at most, which tells a packet that is
    // too large from one that just fits.
    Bytes raw(static_cast<size_t>(std::min<uint64_t>(Lzss_DecodeBound(packed.size()), kLargestPacket + 1)));
    const size_t size = Lzss_Decode(raw, packed, kKeyByte);
    if (size == 0 || size > kLargestPacket) return std::nullopt;
    const auto check = static_cast<uint16_t>(packet[packet.size() - 2] | packet[packet.size() - 1] << 8);
    if (check != Packing_CheckWord(key, size)) return std::nullopt;
    raw.resize(size);
    return raw;
}

void CompressionStats::Add(size_t packed, size_t unpacked) {
    constexpr size_t kShortest = 32;
    constexpr double kWindow = 2000;
    if (packed < kShortest) return;
    packed_ += static_cast<double>(packed);
    unpacked_ += static_cast<double>(unpacked);
    if (unpacked_ > kWindow) {
        packed_ /= 2;
        unpacked_ /= 2;
    }
}

}  // namespace tesmar::net
