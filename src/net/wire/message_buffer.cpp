/*
 * Turns values into little-endian bytes and back, whatever the byte order of the machine. The
 * fields carry no type or tag, so a reader has to ask for them in the order they were written.
 */
#include "net/wire/message_buffer.h"

#include <algorithm>
#include <bit>

namespace tesmar::net {

void MsgWriter::PutLittleEndian(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void MsgWriter::PutByte(int32_t value) { bytes_.push_back(static_cast<uint8_t>(std::clamp(value, 0, 255))); }

void MsgWriter::PutShort(int32_t value) { PutLittleEndian(static_cast<uint32_t>(std::clamp(value, -32768, 32767)), 2); }

void MsgWriter::PutInt24(int32_t value) {
    // Three bytes hold the two's complement form, so -2 leaves as FE FF FF.
    PutLittleEndian(static_cast<uint32_t>(std::clamp(value, -0x800000, 0x7FFFFF)), 3);
}

void MsgWriter::PutInt(int32_t value) { PutLittleEndian(static_cast<uint32_t>(value), 4); }

void MsgWriter::PutFloat(float value) { PutLittleEndian(std::bit_cast<uint32_t>(value), 4); }

void MsgWriter::PutString(std::string_view text) {
    // A zero inside the text ends it, as the reader would stop there too. Without one, find gives
    // npos and the limit decides.
    text = text.substr(0, std::min(text.find('\0'), kLongestWireText));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
}

void MsgWriter::PutBytes(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

int32_t MsgReader::GetInt24() {
    const ByteSpan bytes = reader_.Take(3);
    if (bytes.empty()) return 0;
    const uint32_t value = bytes[0] | bytes[1] << 8 | static_cast<uint32_t>(bytes[2]) << 16;
    // Moves bit 23 up to the sign bit and back: 0xFFFFFE becomes 0xFFFFFE00, then -2.
    return static_cast<int32_t>(value << 8) >> 8;
}

std::string MsgReader::GetString() {
    const std::string_view rest = AsText(reader_.Rest());
    const size_t length = rest.substr(0, kLongestWireText).find('\0');
    if (length != std::string_view::npos) {
        reader_.Skip(length + 1);
        return std::string(rest.substr(0, length));
    }
    // A text without its end within the packet is cut short; a longest one leaves what follows for the next read.
    if (rest.size() < kLongestWireText) {
        std::string text(rest);
        // Marks the underrun, on which Msg_Decode drops the whole message.
        reader_.Fail();
        return text;
    }
    reader_.Skip(kLongestWireText);
    return std::string(rest.substr(0, kLongestWireText));
}

}  // namespace tesmar::net
