// Packed packets, for sessions with dplay_encrypt set: LZSS under a fixed key byte, then a 16-bit check word made from
// the session's key, the unpacked length and the size of the script's code. A peer with another key or another script
// fails the check. This is a gate against mismatched peers, not secrecy.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace tesmar::net {

/// What both ends of a session must agree on to read each other's packed packets.
struct PackingKey {
    int32_t key;         ///< The raw value of dplay_encrypt.
    uint32_t code_size;  ///< Of the running script.
};

/// The largest packet that a peer may send or unpack to. Above it a packet is dropped.
inline constexpr size_t kLargestPacket = 256 * 1024;

/// The check word of a packet of `raw_size` unpacked bytes.
uint16_t Packing_CheckWord(const PackingKey& key, size_t raw_size);

/// The packed bytes and their check word.
Bytes Packing_Pack(ByteSpan raw, const PackingKey& key);

/// The bytes of a packed packet; nothing for a packet that is too short, unpacks to nothing or to more than
/// kLargestPacket, or fails the check.
std::optional<Bytes> Packing_Unpack(ByteSpan packet, const PackingKey& key);

/// The running mean of how much packing saves, as dplay_compression shows it.
class CompressionStats {
public:
    /// Counts a packet of at least 32 packed bytes.
    void Add(size_t packed, size_t unpacked);
    /// 100 for data that packed to half its size.
    double Percent() const { return 100 * (unpacked_ - packed_) / packed_; }

private:
    double packed_ = 1, unpacked_ = 1;
};

}  // namespace tesmar::net
