// The bounded reader through which all outside bytes pass, and the writer that makes such bytes.
//
// A read past the end does not throw or stop: it yields zeros and marks the reader as failed, for good. A parser reads
// a whole record and asks Ok() once. Counts from the data are checked against the bytes left before anything is
// allocated. Numbers are little-endian unless the name says otherwise.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tesmar {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

/// What can be copied to and from raw bytes.
template <class T>
concept PlainData = std::is_trivially_copyable_v<T>;

/// Raw memory as bytes.
inline ByteSpan AsBytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }

/// A text's characters as bytes.
inline ByteSpan AsBytes(std::string_view text) { return AsBytes(text.data(), text.size()); }

/// Bytes as characters.
inline std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// A cursor over bytes that someone else owns. Sizes are 64 bits wide so that a product of two counts cannot wrap.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteSpan data) : data_(data) {}
    ByteReader(const void* data, size_t size) : data_(AsBytes(data, size)) {}

    /// Whether every read so far lay inside the data.
    bool Ok() const { return ok_; }
    /// Marks the data as bad, for a parser that finds a value it cannot accept.
    void Fail() {
        ok_ = false;
        position_ = data_.size();
    }

    ByteSpan Data() const { return data_; }
    ByteSpan Rest() const { return data_.subspan(position_); }
    size_t Size() const { return data_.size(); }
    size_t Position() const { return position_; }
    size_t Remaining() const { return data_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }

    /// Whether `count` more records of `size` bytes are there; fails the reader if not.
    bool Require(uint64_t count, uint64_t size = 1) {
        const uint64_t left = Remaining();
        if (count != 0 && size != 0 && (count > left || size > left || count * size > left)) Fail();
        return ok_;
    }

    /// Moves to an offset from the start of the data.
    void Seek(uint64_t offset) {
        if (!ok_ || offset > data_.size()) return Fail();
        position_ = static_cast<size_t>(offset);
    }
    void Skip(uint64_t size) { Take(size); }

    /// The next `size` bytes, in place; empty if they are not all there.
    ByteSpan Take(uint64_t size) {
        if (!Require(size)) return {};
        const ByteSpan bytes = data_.subspan(position_, static_cast<size_t>(size));
        position_ += bytes.size();
        return bytes;
    }

    /// Copies the next `size` bytes out, or zeros if they are not all there.
    bool ReadInto(void* out, size_t size) {
        const ByteSpan bytes = Take(size);
        if (size != 0) ok_ ? std::memcpy(out, bytes.data(), size) : std::memset(out, 0, size);
        return ok_;
    }

    /// The next record, at any alignment.
    template <PlainData T>
    T Read() {
        T value;
        ReadInto(&value, sizeof value);
        return value;
    }

    /// The next record, without moving or failing; zeros if it is not there.
    template <PlainData T>
    T Peek() const {
        return ByteReader(*this).Read<T>();
    }

    /// The next `count` records; empty if they are not all there, which includes a negative count.
    template <PlainData T>
    std::vector<T> Array(uint64_t count) {
        if (!Require(count, sizeof(T))) return {};
        std::vector<T> records(static_cast<size_t>(count));
        ReadInto(records.data(), records.size() * sizeof(T));
        return records;
    }

    uint8_t U8() { return Read<uint8_t>(); }
    int8_t I8() { return Read<int8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    int16_t I16() { return Read<int16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int32_t I32() { return Read<int32_t>(); }
    float F32() { return Read<float>(); }
    double F64() { return Read<double>(); }
    uint16_t U16BigEndian() { return __builtin_bswap16(U16()); }
    uint32_t U32BigEndian() { return __builtin_bswap32(U32()); }

    /// A text field of `width` bytes, up to its terminator or its end.
    std::string_view FixedText(uint64_t width) {
        const std::string_view field = AsText(Take(width));
        return field.substr(0, field.find('\0'));
    }

    /// A zero-terminated text; the terminator must be there, and is consumed.
    std::string_view Text() {
        const size_t length = AsText(Rest()).find('\0');
        if (length == std::string_view::npos) Fail();
        return FixedText(uint64_t{length} + 1);
    }

    /// A reader over the next `size` bytes, which this one skips. Both fail if they are not all there.
    ByteReader Sub(uint64_t size) {
        ByteReader part(Take(size));
        part.ok_ = ok_;
        return part;
    }

    /// A reader over the data from `offset` on; a failed one if that lies outside. This reader is not affected.
    ByteReader At(uint64_t offset) const { return At(offset, offset <= Size() ? Size() - offset : 0); }

    /// A reader over `size` bytes at `offset`; a failed one if they lie outside. This reader is not affected.
    ByteReader At(uint64_t offset, uint64_t size) const {
        ByteReader whole(data_);
        whole.Seek(offset);
        return whole.Sub(size);
    }

private:
    ByteSpan data_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// Appends to a buffer of its own. With a limit, a write that would pass it is dropped and fails the writer for good.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t limit) : limit_(limit) {}

    bool Ok() const { return ok_; }
    size_t Size() const { return data_.size(); }
    const Bytes& Data() const { return data_; }
    /// Hands the buffer over and leaves the writer empty.
    Bytes Release() { return std::exchange(data_, {}); }

    void Append(ByteSpan bytes) {
        if (Fits(bytes.size())) data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    void Append(const void* data, size_t size) { Append(AsBytes(data, size)); }
    void Zeros(size_t count) {
        if (Fits(count)) data_.resize(data_.size() + count);
    }

    template <PlainData T>
    void Write(const T& value) {
        const size_t offset = Size();
        Zeros(sizeof value);
        Patch(offset, value);
    }

    /// Writes every record of a vector, array or span.
    template <class Records>
    void Array(const Records& records) {
        static_assert(PlainData<std::remove_cvref_t<decltype(records[0])>>);
        Append(std::data(records), std::size(records) * sizeof records[0]);
    }

    /// Overwrites earlier bytes: for a size or an offset that is known only later.
    template <PlainData T>
    void Patch(size_t offset, const T& value) {
        if (offset > Size() || sizeof value > Size() - offset) ok_ = false;
        if (ok_) std::memcpy(data_.data() + offset, &value, sizeof value);
    }

    void U8(uint8_t value) { Write(value); }
    void I8(int8_t value) { Write(value); }
    void U16(uint16_t value) { Write(value); }
    void I16(int16_t value) { Write(value); }
    void U32(uint32_t value) { Write(value); }
    void I32(int32_t value) { Write(value); }
    void F32(float value) { Write(value); }
    void F64(double value) { Write(value); }
    void U16BigEndian(uint16_t value) { Write(__builtin_bswap16(value)); }
    void U32BigEndian(uint32_t value) { Write(__builtin_bswap32(value)); }

    /// A text field of `width` bytes: cut if it is longer, padded with zeros if it is shorter.
    void FixedText(std::string_view text, size_t width) {
        text = text.substr(0, width);
        Append(AsBytes(text));
        Zeros(width - text.size());
    }

    /// A text and its terminator.
    void Text(std::string_view text) { FixedText(text, text.size() + 1); }

private:
    bool Fits(size_t size) { return ok_ = ok_ && size <= limit_ - data_.size(); }

    Bytes data_;
    size_t limit_ = SIZE_MAX;
    bool ok_ = true;
};

}  // namespace tesmar
