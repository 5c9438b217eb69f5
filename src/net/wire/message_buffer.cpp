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
    PutLittleEndian(static_cast<uint32_t>(std::clamp(value, -0x800000, 0x7FFFFF)), 3);
}

void MsgWriter::PutInt(int32_t value) { PutLittleEndian(static_cast<uint32_t>(value), 4); }

void MsgWriter::PutFloat(float value) { PutLittleEndian(std::bit_cast<uint32_t>(value), 4); }

void MsgWriter::PutString(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), kLongestWireText));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
}

void MsgWriter::PutBytes(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

bool MsgReader::Need(size_t count) {
    if (Available() >= count) return false;
    underrun_ = true;
    return true;
}

uint8_t MsgReader::GetByte() {
    if (position_ == packet_.size()) {
        underrun_ = true;
        return 0;
    }
    return packet_[position_++];
}

uint32_t MsgReader::GetLittleEndian(int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(GetByte()) << (8 * i);
    return value;
}

int16_t MsgReader::GetShort() { return static_cast<int16_t>(GetLittleEndian(2)); }

int32_t MsgReader::GetInt24() {
    const uint32_t value = GetLittleEndian(3);
    return static_cast<int32_t>(value << 8) >> 8;
}

int32_t MsgReader::GetInt() { return static_cast<int32_t>(GetLittleEndian(4)); }

float MsgReader::GetFloat() { return std::bit_cast<float>(GetLittleEndian(4)); }

std::string MsgReader::GetString() {
    std::string text;
    while (text.size() < kLongestWireText) {
        const uint8_t character = GetByte();
        if (character == 0) break;
        text.push_back(static_cast<char>(character));
    }
    return text;
}

void MsgReader::GetBytes(std::span<uint8_t> out) {
    const size_t present = std::min(out.size(), Available());
    std::copy_n(packet_.begin() + static_cast<std::ptrdiff_t>(position_), present, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(present), out.end(), uint8_t{0});
    position_ += present;
    if (present < out.size()) underrun_ = true;
}

}  // namespace tesmar::net
