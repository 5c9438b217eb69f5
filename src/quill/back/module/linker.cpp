// The module builder. The data area is laid out first, since the code addresses it by its distance.
#include "quill/back/module/linker.h"

#include <algorithm>
#include <cstring>

#include "quill/back/layout/data_image.h"
#include "quill/back/module/image.h"
#include "quill/back/module/metadata.h"

namespace tesmar::quill {
namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kImageGranularity = 1024;

uint32_t RoundUp(size_t size, uint32_t unit) { return static_cast<uint32_t>((size + unit - 1) / unit * unit); }

class ImageBuilder {
public:
    ImageBuilder(const Listing& listing, const CMachineSymbolMap& map, const ApiDef& api_def, MachineCode code,
                 uint32_t data_size)
        : listing_(listing), map_(map), api_def_(api_def), code_(std::move(code)), data_(data_size) {}

    Bytes Build() {
        FillData();
        CollectGlobals();
        CollectFunctions();

        image_.Zeros(kImageHeaderSize);
        SectionTable sections;
        sections.data = AddSection([&] { image_.Append(data_); });
        sections.code = AddSection([&] {
            image_.Append(code_.bytes);
            PadTo(kPage);
        });
        sections.imports = AddSection([&] { WriteNameTable(image_, imports_); });
        sections.functions = AddSection([&] { WriteNameTable(image_, functions_); });
        sections.variables = AddSection([&] { WriteNameTable(image_, variables_); });
        sections.function_info = AddSection([&] { image_.Array(function_info_); });
        sections.relocations = AddSection([&] { image_.Array(relocations_); });
        sections.xml = AddSection([&] { image_.Append(AsBytes(MetadataText())); });
        sections.xml.size += kImageSealSize + 1;

        image_.Patch(0, kEntryJumpOpcode);
        image_.Patch(1, sections.code.offset + code_.entry.value_or(0) - kEntryJumpSize);
        image_.Patch(kEntryJumpSize, sections);
        image_.Text(ImageSeal(image_.Data()));
        PadTo(kImageGranularity);
        return image_.Release();
    }

private:
    // The address of a function with a body is just another address relative to the data area, since the code follows
    // it. That of an import is one more slot for the binder to fill.
    void FillData() {
        AddressWords addresses = BuildDataImage(listing_, map_, data_);
        relocations_ = std::move(addresses.relocations);
        for (const FunctionReference& word : addresses.functions) {
            const auto function = code_.functions.find(word.function);
            if (function == code_.functions.end()) {
                AddImport(listing_[word.function], word.offset);
            } else {
                SetWord(word.offset, static_cast<uint32_t>(data_.size()) + function->second.start);
                relocations_.push_back(word.offset);
            }
        }
    }

    void CollectGlobals() {
        for (SymbolId id : map_.globals()) {
            const Symbol& symbol = listing_[id];
            if (symbol.role != Role::Variable) continue;
            if (symbol.IsImport()) {
                AddImport(symbol, map_.Offset(id));
            } else {
                variables_.push_back({symbol.name, map_.Offset(id)});
            }
        }
        std::stable_sort(imports_.begin(), imports_.end(), [](auto& a, auto& b) { return a.name < b.name; });
    }

    void CollectFunctions() {
        for (SymbolId id : map_.functions()) {
            const CompiledFunction& function = code_.functions[id];
            SetWord(map_.Offset(id), function.start);
            functions_.push_back({listing_[id].name, map_.Offset(id)});
            function_info_.push_back({function.length, function.frame.parameter_bytes, function.frame.frame_bytes});
        }
    }

    std::string MetadataText() {
        XmlWriter xml;
        xml.AddParent("Root", [&] {
            ModuleMetadata metadata = ModuleMetadata::Describe(listing_, map_);
            metadata.resume_points = code_.resume_points;
            metadata.WriteXml(xml);
            if (code_.debug.lines.empty()) return;
            for (const FileInfo& file : listing_.files.files()) code_.debug.files.push_back(file.path);
            code_.debug.WriteXml(xml);
        });
        return xml.text();
    }

    void AddImport(const Symbol& function, uint32_t slot) {
        imports_.push_back({function.name + ';' + api_def_.Lookup(function.name), slot});
    }

    void SetWord(uint32_t offset, uint32_t value) { std::memcpy(&data_[offset], &value, sizeof value); }

    void PadTo(uint32_t unit) { image_.Zeros(RoundUp(image_.Size(), unit) - image_.Size()); }

    template <typename Write>
    Section AddSection(Write write) {
        const auto start = static_cast<uint32_t>(image_.Size());
        write();
        return {start, static_cast<uint32_t>(image_.Size()) - start};
    }

    const Listing& listing_;
    const CMachineSymbolMap& map_;
    const ApiDef& api_def_;
    MachineCode code_;
    Bytes data_;
    std::vector<NameRecord> imports_, functions_, variables_;
    std::vector<FunctionInfo> function_info_;
    std::vector<uint32_t> relocations_;
    ByteWriter image_;
};

}  // namespace

std::variant<Bytes, BuildError> Linker_BuildImage(const Listing& listing, const ApiDef& api_def,
                                                  const CodeOptions& options) {
    CMachineSymbolMap map(listing);
    if (!map.LayOutData()) return BuildError{{}, "Global variables are too large"};

    // A store into a page that holds code is very slow, so the data area is padded to end with a page.
    const uint32_t data_size = RoundUp(kImageHeaderSize + map.data_size(), kPage) - kImageHeaderSize;
    CMachineCode generator(listing, map, data_size, options);
    std::optional<MachineCode> code = generator.ReadListing();
    if (!code) return generator.error();
    return ImageBuilder(listing, map, api_def, std::move(*code), data_size).Build();
}

}  // namespace tesmar::quill
