// The bytes of network messages: a writer that appends clamped little-endian values to a growing block, and a reader
// over one received packet that yields zeros once the packet runs out.
//
// A packet holds whole messages. The reader never goes past its packet, so a message cut short ends that packet and
// cannot swallow the bytes of the next, nor those of another sender.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace tesmar::net {

/// The longest text that a message carries; a longer one is read in pieces.
inline constexpr size_t kLongestWireText = 4095;

class MsgWriter {
public:
    /// Clamps to 0..255.
    void PutByte(int32_t value);
    /// Clamps to -32768..32767.
    void PutShort(int32_t value);
    /// Clamps to -0x800000..0x7FFFFF.
    void PutInt24(int32_t value);
    void PutInt(int32_t value);
    void PutFloat(float value);
    /// The characters and a terminating zero; at most kLongestWireText of them, so that the reader takes it whole.
    void PutString(std::string_view text);
    void PutBytes(ByteSpan bytes);

    size_t Size() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }
    ByteSpan Data() const { return bytes_; }
    void Clear() { bytes_.clear(); }

private:
    void PutLittleEndian(uint32_t value, int size);

    Bytes bytes_;
};

/// The game's bounded reader, with the wire's few types.
class MsgReader {
public:
    explicit MsgReader(ByteSpan packet) : reader_(packet) {}

    /// Whether a read has run past the end of the packet.
    bool Underrun() const { return !reader_.Ok(); }
    size_t Available() const { return reader_.Remaining(); }

    /// False when `count` more bytes are there; else marks the underrun and returns true.
    bool Need(size_t count) { return !reader_.Require(count); }

    /// The next byte, or 0 past the end.
    uint8_t GetByte() { return reader_.U8(); }
    /// The next byte without reading it, or 0 past the end.
    uint8_t PeekByte() const { return reader_.Peek<uint8_t>(); }
    int16_t GetShort() { return reader_.I16(); }
    /// Sign-extended from bit 23.
    int32_t GetInt24();
    int32_t GetInt() { return reader_.I32(); }
    float GetFloat() { return reader_.F32(); }
    /// Up to a zero byte, which is consumed, or up to kLongestWireText characters, after which the rest stays unread.
    std::string GetString();
    /// Copies `count` bytes; zeros if they are not all there.
    void GetBytes(std::span<uint8_t> out) { reader_.ReadInto(out.data(), out.size()); }

private:
    ByteReader reader_;
};

}  // namespace tesmar::net
