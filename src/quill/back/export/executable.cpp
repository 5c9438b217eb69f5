// The few fields of the PE format that adding a section touches, and the packed code block.
#include "quill/back/export/executable.h"

#include <algorithm>
#include <bit>

#include "base/lzss.h"

namespace tesmar::quill {
namespace {

constexpr uint8_t kPackedMarker[] = {0xAA, 0x55, 0x01, 0x4A, 0x43, 0x02, 0x00, 0x07};

constexpr uint32_t kPeOffsetField = 60;
constexpr uint32_t kPeSignature = 0x00004550;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kOptionalHeaderSize = 224;
constexpr uint32_t kCodeThatCanBeWritten = 0xE0000020;

/// Offsets from the PE signature.
enum PeField : uint32_t {
    kNumberOfSections = 6,
    kSizeOfOptionalHeader = 20,
    kMagic = 24,
    kSectionAlignment = 56,
    kFileAlignment = 60,
    kSizeOfImage = 80,
    kSizeOfHeaders = 84,
    kCheckSum = 88,
    kSectionHeaders = 24 + kOptionalHeaderSize,
};

struct SectionHeader {
    char name[8];
    uint32_t virtual_size, virtual_address;
    uint32_t raw_size, raw_offset;
    uint32_t relocations_and_line_numbers[3];
    uint32_t characteristics;
};
static_assert(sizeof(SectionHeader) == 40);

uint64_t RoundUp(uint64_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

std::optional<Bytes> Exe_AddSection(ByteSpan stub, ByteSpan image) {
    const uint32_t pe_offset = ByteReader(stub).At(kPeOffsetField).U32();
    const ByteReader pe = ByteReader(stub).At(pe_offset);
    const uint32_t section_alignment = pe.At(kSectionAlignment).U32();
    const uint32_t file_alignment = pe.At(kFileAlignment).U32();
    if (!AsText(stub).starts_with("MZ") || pe.Peek<uint32_t>() != kPeSignature || pe.At(kMagic).U16() != kPe32Magic ||
        pe.At(kSizeOfOptionalHeader).U16() != kOptionalHeaderSize || !std::has_single_bit(section_alignment) ||
        !std::has_single_bit(file_alignment) || stub.size() % file_alignment != 0) {
        return std::nullopt;
    }

    ByteReader table = pe.At(kSectionHeaders);
    const std::vector<SectionHeader> sections = table.Array<SectionHeader>(pe.At(kNumberOfSections).U16());
    const size_t new_header = pe_offset + kSectionHeaders + table.Position();
    const ByteSpan room = table.Take(sizeof(SectionHeader));
    const bool room_is_free = std::all_of(room.begin(), room.end(), [](uint8_t byte) { return byte == 0; });
    if (!table.Ok() || sections.empty() || !room_is_free || new_header + room.size() > pe.At(kSizeOfHeaders).U32()) {
        return std::nullopt;
    }

    uint64_t address = 0;
    for (const SectionHeader& section : sections) {
        if (uint64_t{section.raw_offset} + section.raw_size > stub.size()) return std::nullopt;
        address =
            std::max(address, RoundUp(uint64_t{section.virtual_address} + section.virtual_size, section_alignment));
    }
    const uint64_t end = RoundUp(address + image.size(), section_alignment);
    if (end > INT32_MAX) return std::nullopt;

    SectionHeader header = {};
    kModuleSectionName.copy(header.name, sizeof header.name);
    header.virtual_size = static_cast<uint32_t>(image.size());
    header.virtual_address = static_cast<uint32_t>(address);
    header.raw_size = static_cast<uint32_t>(RoundUp(image.size(), file_alignment));
    header.raw_offset = static_cast<uint32_t>(stub.size());
    header.characteristics = kCodeThatCanBeWritten;

    ByteWriter file;
    file.Append(stub);
    file.Append(image);
    file.Zeros(header.raw_size - image.size());
    file.Patch(new_header, header);
    file.Patch(pe_offset + kNumberOfSections, static_cast<uint16_t>(sections.size() + 1));
    file.Patch(pe_offset + kSizeOfImage, static_cast<uint32_t>(end));
    file.Patch(pe_offset + kCheckSum, uint32_t{0});
    return file.Release();
}

Bytes Exe_AppendPacked(ByteSpan host, ByteSpan image) {
    ByteWriter file;
    file.Append(host);
    file.Append(kPackedMarker);
    file.U32(static_cast<uint32_t>(image.size()));
    file.Append(Lzss_Encode(image));
    return file.Release();
}

std::optional<Bytes> Exe_Unpack(ByteSpan block) {
    ByteReader reader(block);
    reader.Skip(sizeof kPackedMarker);
    const uint32_t size = reader.U32();
    if (!reader.Ok() || size > Lzss_DecodeBound(reader.Remaining())) return std::nullopt;
    return Lzss_DecodeExact(reader.Rest(), size);
}

}  // namespace tesmar::quill
