// Checking and binding a module image. The executable stub is built from this file too.
#include "quill/back/module/image.h"

#include <algorithm>
#include <cstring>

#include "quill/back/module/xml.h"

namespace tesmar::quill {
namespace {

constexpr uint32_t kNameRecordSize = 8;

bool ReadNameTable(ByteReader table, std::vector<NameRecord>& records) {
    while (const uint32_t name_offset = table.U32()) {
        ByteReader name = table.At(name_offset);
        records.push_back({std::string(name.Text()), table.U32()});
        if (!name.Ok()) return false;
    }
    return table.Ok();
}

}  // namespace

void WriteNameTable(ByteWriter& image, std::span<const NameRecord> records) {
    auto name_offset = static_cast<uint32_t>(records.size() + 1) * kNameRecordSize;
    for (const NameRecord& record : records) {
        image.U32(name_offset);
        image.U32(record.offset);
        name_offset += static_cast<uint32_t>(record.name.size()) + 1;
    }
    image.Zeros(kNameRecordSize);
    for (const NameRecord& record : records) image.Text(record.name);
}

std::string ImageSeal(ByteSpan content) {
    uint32_t hash = 2166136261;  // FNV-1a
    for (uint8_t byte : content) hash = (hash ^ byte) * 16777619;
    return "<!--" + HexWord(hash) + "-->";
}

std::optional<ModuleImage> ModuleImage::Open(std::span<uint8_t> bytes) {
    ModuleImage image;
    image.bytes_ = bytes;
    ByteReader header(bytes);
    header.Skip(kEntryJumpSize);
    image.sections_ = header.Read<SectionTable>();

    const Section xml = image.sections_.xml;
    if (!header.Ok() || !header.At(xml.offset, xml.size).Ok() || xml.size <= kImageSealSize) return std::nullopt;
    if (!image.Xml().ends_with(ImageSeal(bytes.first(xml.offset + xml.size - 1 - kImageSealSize)))) return std::nullopt;
    if (!image.ReadTables() || !image.TablesFit()) return std::nullopt;
    return image;
}

bool ModuleImage::ReadTables() {
    const auto section = [this](Section where) { return ByteReader(bytes_).At(where.offset, where.size); };
    ByteReader info = section(sections_.function_info);
    ByteReader relocations = section(sections_.relocations);
    function_info_ = info.Array<FunctionInfo>(info.Size() / sizeof(FunctionInfo));
    relocations_ = relocations.Array<uint32_t>(relocations.Size() / sizeof(uint32_t));

    return section(sections_.data).Ok() && section(sections_.code).Ok() && info.Ok() && relocations.Ok() &&
           ReadNameTable(section(sections_.imports), imports_) &&
           ReadNameTable(section(sections_.functions), functions_) &&
           ReadNameTable(section(sections_.variables), variables_);
}

bool ModuleImage::TablesFit() const {
    const auto holds_word = [this](uint32_t offset) { return uint64_t{offset} + 4 <= sections_.data.size; };
    if (function_info_.size() != functions_.size()) return false;
    for (size_t i = 0; i < functions_.size(); ++i) {
        if (!holds_word(functions_[i].offset)) return false;
        if (uint64_t{Word(functions_[i].offset)} + function_info_[i].code_length > sections_.code.size) return false;
    }
    return std::all_of(relocations_.begin(), relocations_.end(), holds_word) &&
           std::all_of(imports_.begin(), imports_.end(), [&](auto& import) { return holds_word(import.offset); });
}

uint32_t ModuleImage::Word(uint32_t offset) const { return ByteReader(Data()).At(offset).U32(); }

void ModuleImage::SetWord(uint32_t offset, uint32_t value) const { std::memcpy(&Data()[offset], &value, sizeof value); }

void Linker_BindModule(const ModuleImage& image, uint32_t address, const ImportResolver& resolve) {
    for (const NameRecord& import : image.imports()) {
        const size_t cut = import.name.find(';');
        const bool well_formed = cut != std::string::npos;
        image.SetWord(import.offset,
                      well_formed ? resolve(import.name.substr(0, cut), import.name.substr(cut + 1)) : 0);
    }
    for (const NameRecord& function : image.functions()) {
        image.SetWord(function.offset, image.Word(function.offset) + address + image.sections().code.offset);
    }
    for (uint32_t offset : image.relocations()) {
        image.SetWord(offset, image.Word(offset) + address + image.sections().data.offset);
    }
}

}  // namespace tesmar::quill
