// The LZSS coder of archives, saved games, packets and code images.
//
// A stream is a row of groups: a flag byte, then up to eight items described by its bits from the lowest up. A set bit
// is a literal byte. A clear bit is two bytes, a 12-bit position in a 4096-byte ring of recent output and a 4-bit
// length (3 to 18). There is no header: whoever stores a stream stores its packed and raw sizes too. The data may be
// combined with a key byte by XOR before coding and after decoding.
#pragma once

#include <optional>

#include "base/bytes.h"

namespace tesmar {

/// The most that `raw_size` bytes can grow to.
constexpr size_t Lzss_EncodeBound(size_t raw_size) { return raw_size + raw_size / 8 + 1; }

/// The most that `packed_size` bytes can decode to: check a stored raw size against it before allocating.
constexpr uint64_t Lzss_DecodeBound(uint64_t packed_size) { return packed_size * 9; }

/// Codes `data` into `out` and returns the packed size; nothing if it does not fit.
std::optional<size_t> Lzss_EncodeKeyed(std::span<uint8_t> out, ByteSpan data, uint8_t key);

/// Codes `data` into a new buffer.
Bytes Lzss_Encode(ByteSpan data, uint8_t key = 0);

/// Decodes until `out` is full or `packed` is used up, and returns the number of bytes produced.
size_t Lzss_Decode(std::span<uint8_t> out, ByteSpan packed, uint8_t key = 0);

/// Decodes exactly `raw_size` bytes into a new buffer; nothing if the stream holds fewer.
std::optional<Bytes> Lzss_DecodeExact(ByteSpan packed, size_t raw_size, uint8_t key = 0);

}  // namespace tesmar
