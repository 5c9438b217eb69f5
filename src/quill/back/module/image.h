// The module image: a compiled program in one block of bytes, as it lies in memory and in executables.
//
// It begins with a jump to the program's entry and a table of its sections. The data area and the code follow, padded
// so that the code has pages of its own, then the tables for the binder, then the metadata as XML. The XML ends in a
// comment with a hash of everything before it, which is how a damaged image is told from a sound one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace tesmar::quill {

struct Section {
    uint32_t offset = 0;
    uint32_t size = 0;
};

/// What follows the jump.
struct SectionTable {
    Section data, code, imports, functions, variables, function_info, relocations, xml;
};

constexpr uint8_t kEntryJumpOpcode = 0xE9;
constexpr uint32_t kEntryJumpSize = 5;
constexpr uint32_t kImageHeaderSize = kEntryJumpSize + sizeof(SectionTable);
static_assert(kImageHeaderSize == 69);

/// A row of the import, function or variable table: a name, and an offset in the data area.
struct NameRecord {
    std::string name;  ///< of an import: its name, ";" and its `api.def` value
    uint32_t offset = 0;
};

/// Runs parallel to the function table.
struct FunctionInfo {
    uint32_t code_length = 0;
    uint32_t argument_bytes = 0;
    uint32_t frame_bytes = 0;
    uint32_t reserved = 0;
};

/// Appends a name table: the records, one of zeros, then the names.
void WriteNameTable(ByteWriter& image, std::span<const NameRecord> records);

/// The text that ends the XML of an image whose bytes up to there are `content`.
std::string ImageSeal(ByteSpan content);
constexpr uint32_t kImageSealSize = 15;

/// A checked view of an image that someone else owns.
class ModuleImage {
public:
    /// Nothing unless the bytes are a whole, undamaged image that has not been bound.
    static std::optional<ModuleImage> Open(std::span<uint8_t> bytes);

    std::span<uint8_t> Data() const { return bytes_.subspan(sections_.data.offset, sections_.data.size); }
    std::span<uint8_t> Code() const { return bytes_.subspan(sections_.code.offset, sections_.code.size); }
    std::string_view Xml() const { return AsText(bytes_.subspan(sections_.xml.offset, sections_.xml.size - 1)); }

    /// The word at an offset of the data area, which must lie inside it.
    uint32_t Word(uint32_t offset) const;
    void SetWord(uint32_t offset, uint32_t value) const;

    const SectionTable& sections() const { return sections_; }
    const std::vector<NameRecord>& imports() const { return imports_; }
    /// Until the image is bound, the slot of a function holds its offset in the code.
    const std::vector<NameRecord>& functions() const { return functions_; }
    const std::vector<NameRecord>& variables() const { return variables_; }
    const std::vector<FunctionInfo>& function_info() const { return function_info_; }
    const std::vector<uint32_t>& relocations() const { return relocations_; }

private:
    bool ReadTables();
    bool TablesFit() const;

    std::span<uint8_t> bytes_;
    SectionTable sections_;
    std::vector<NameRecord> imports_, functions_, variables_;
    std::vector<FunctionInfo> function_info_;
    std::vector<uint32_t> relocations_;
};

/// Gives the address of an import, from its name and its `api.def` value.
using ImportResolver = std::function<uint32_t(const std::string& name, const std::string& library_export)>;

/// Makes an image runnable at `address`: fills the imports' slots and turns offsets into addresses. Call it once.
void Linker_BindModule(const ModuleImage& image, uint32_t address, const ImportResolver& resolve);

}  // namespace tesmar::quill
