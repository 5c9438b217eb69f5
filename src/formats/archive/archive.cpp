// Reads and writes resource archives.
#include "formats/archive/archive.h"

#include <algorithm>
#include <array>

#include "base/lzss.h"
#include "base/text.h"

namespace tesmar {
namespace {

// Turns a row of packed entries into a list and back, in layouts that differ in magic, name width
// and name key. Reading picks the layout from the first four bytes, then walks from header to
// header, since each gives the size of the data to step over. No stream is decoded on that walk;
// extraction later finds an entry's bytes by the offset the walk recorded. Both go through one
// bounds check before they touch the source.
struct Layout {
    std::string_view magic;
    size_t name_width;
    char name_key;

    constexpr size_t HeaderSize() const { return name_width + 2 * sizeof(uint32_t); }
};

// By ArchiveVersion. The keys are control characters, so that no character of a file name scrambles to the terminator.
constexpr Layout kLayouts[] = {{"", 13, 0}, {"WRS2", 32, 0x15}, {"WRS3", 32, 0x1B}};

// The enum value is the index, so the rows of `kLayouts` must keep the order of ArchiveVersion.
constexpr const Layout& LayoutOf(ArchiveVersion version) { return kLayouts[static_cast<int>(version)]; }

// XOR undoes itself, so the same call scrambles for writing and unscrambles for reading.
std::string Scrambled(std::string_view name, const Layout& layout) {
    std::string result(name);
    for (char& c : result) c ^= layout.name_key;
    return result;
}

bool ReadAt(const ArchiveSource& source, uint64_t offset, std::span<uint8_t> out) {
    // Testing the offset first keeps the subtraction from wrapping below zero.
    return offset <= source.size && out.size() <= source.size - offset && (out.empty() || source.read(offset, out));
}

const Layout& DetectLayout(const ArchiveSource& source) {
    std::array<uint8_t, 4> magic{};
    ReadAt(source, 0, magic);
    for (const Layout& layout : kLayouts) {
        if (Str_EqualNoCase(AsText(magic), layout.magic)) return layout;
    }
    return LayoutOf(ArchiveVersion::kPlain);
}

std::optional<ArchiveEntry> ReadEntry(const ArchiveSource& source, const Layout& layout, uint64_t offset) {
    std::array<uint8_t, LayoutOf(ArchiveVersion::kWrs3).HeaderSize()> buffer;
    const std::span header(buffer.data(), layout.HeaderSize());
    if (!ReadAt(source, offset, header)) return std::nullopt;

    ByteReader reader(header);
    ArchiveEntry entry;
    // The field's last byte never counts as name, so a WRS3 name has at most 31 characters.
    entry.name = Scrambled(reader.FixedText(layout.name_width).substr(0, layout.name_width - 1), layout);
    entry.offset = offset + header.size();
    entry.packed_size = reader.U32BigEndian();
    entry.raw_size = reader.U32BigEndian();
    if (entry.name.empty() || entry.packed_size > source.size - entry.offset) return std::nullopt;
    // A size that the stream cannot reach would only make a reader reserve room for nothing.
    if (entry.raw_size > Lzss_DecodeBound(entry.packed_size)) {
        entry.raw_size = 0;
        entry.damaged = true;
    }
    return entry;
}

}  // namespace

ArchiveSource Archive_FromMemory(ByteSpan image) {
    return {image.size(), [image](uint64_t offset, std::span<uint8_t> out) {
                return ByteReader(image).At(offset).ReadInto(out.data(), out.size());
            }};
}

std::vector<ArchiveEntry> Archive_ReadDirectory(const ArchiveSource& source) {
    const Layout& layout = DetectLayout(source);
    std::vector<ArchiveEntry> entries;
    for (uint64_t offset = layout.magic.size(); auto entry = ReadEntry(source, layout, offset);) {
        // A damaged entry still moves the walk on by its packed size. In WRS3, a first entry of
        // 100 packed bytes has its header at 4 and its data at 44, so the next header is at 144.
        offset = entry->offset + entry->packed_size;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

bool Archive_Extract(const ArchiveSource& source, const ArchiveEntry& entry, uint8_t* out) {
    if (entry.damaged) return false;
    Bytes packed(entry.packed_size);
    return ReadAt(source, entry.offset, packed) && Lzss_Decode({out, entry.raw_size}, packed) == entry.raw_size;
}

bool Archive_IsValidName(std::string_view name, ArchiveVersion version) {
    const Layout& layout = LayoutOf(version);
    // With the plain layout's key of 0, the search refuses a name with a zero byte inside.
    return !name.empty() && name.size() < layout.name_width && name.find(layout.name_key) == std::string_view::npos;
}

std::optional<Bytes> Archive_Write(std::span<const ArchiveFile> files, ArchiveVersion version) {
    const Layout& layout = LayoutOf(version);
    ByteWriter archive;
    archive.Append(AsBytes(layout.magic));
    for (const ArchiveFile& file : files) {
        if (!Archive_IsValidName(file.name, version)) return std::nullopt;
        const Bytes packed = Lzss_Encode(file.data);
        // Only the name itself is scrambled, not the rest of its field; `ReadEntry` likewise cuts
        // the name out before it unscrambles.
        archive.FixedText(Scrambled(file.name, layout), layout.name_width);
        archive.U32BigEndian(static_cast<uint32_t>(packed.size()));
        archive.U32BigEndian(static_cast<uint32_t>(file.data.size()));
        archive.Append(packed);
    }
    return archive.Release();
}

}  // namespace tesmar
