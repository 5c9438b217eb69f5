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

class MsgReader {
public:
    explicit MsgReader(ByteSpan packet) : packet_(packet) {}

    /// Whether a read has run past the end of the packet.
    bool Underrun() const { return underrun_; }
    size_t Available() const { return packet_.size() - position_; }
    size_t Position() const { return position_; }

    /// False when `count` more bytes are there; else marks the underrun and returns true.
    bool Need(size_t count);

    /// The next byte, or 0 past the end.
    uint8_t GetByte();
    int16_t GetShort();
    /// Sign-extended from bit 23.
    int32_t GetInt24();
    int32_t GetInt();
    float GetFloat();
    /// Up to a zero byte, which is consumed, or up to kLongestWireText characters, after which the rest stays unread.
    std::string GetString();
    /// Copies `count` bytes; zeros for those past the end.
    void GetBytes(std::span<uint8_t> out);

private:
    uint32_t GetLittleEndian(int size);

    ByteSpan packet_;
    size_t position_ = 0;
    bool underrun_ = false;
};

}  // namespace tesmar::net
