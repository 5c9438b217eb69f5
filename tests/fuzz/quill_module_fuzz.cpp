// Everything that the Quill back end reads from outside: listings as text, module images, their XML, packed blocks
// and executable stubs.
#include <algorithm>
#include <cstdlib>

#include "fuzz.h"
#include "quill/back/export/executable.h"
#include "quill/back/module/image.h"
#include "quill/back/module/linker.h"
#include "quill/back/module/metadata.h"
#include "quill/front/front_end.h"
#include "quill/listing/listing_text.h"
#include "support/quill_memory_host.h"

namespace tesmar {
namespace {

using namespace quill;

// The tree is read whether or not the text loaded, so both readers must cope with a partial or
// empty document.
void ReadMetadata(std::string_view text) {
    XmlDoc xml;
    xml.Load(text);
    ModuleMetadata::ReadXml(xml.Root());
    DebugInfo::ReadXml(xml.Root());
}

/// Gives the bytes a valid seal first, so that the checks behind the hash are reached.
void BindResealed(Bytes bytes) {
    const Section xml = ByteReader(bytes).At(kEntryJumpSize).Read<SectionTable>().xml;
    // The section must be longer than the seal and lie inside the bytes. Otherwise the subtraction
    // below could wrap around, and the copy would write outside the buffer.
    if (xml.size <= kImageSealSize || !ByteReader(bytes).At(xml.offset, xml.size).Ok()) return;
    // The seal fills the end of the XML section except for its last byte, and the hash covers
    // everything in front of the seal.
    const uint32_t seal = xml.offset + xml.size - 1 - kImageSealSize;
    std::copy_n(ImageSeal(ByteSpan(bytes).first(seal)).begin(), kImageSealSize, bytes.begin() + seal);

    if (const std::optional<ModuleImage> image = ModuleImage::Open(bytes)) {
        // Every import is answered with 1, so binding never stops for want of a symbol.
        Linker_BindModule(*image, 0x10000, [](const std::string&, const std::string&) { return 1; });
    }
}

void Build(const Listing& listing) {
    // Summed in 64 bits and limited to 1 MiB, because a few characters of listing can declare an
    // enormous array.
    uint64_t size = 0;
    for (const Symbol& symbol : listing.symbols) size += listing.SizeOf(symbol.type, symbol.count);
    if (size > 1 << 20) return;

    std::variant<Bytes, BuildError> built = Linker_BuildImage(listing, {}, {.debug_info = true});
    // The linker may refuse a listing, but an image that it does build must open again.
    if (Bytes* image = std::get_if<Bytes>(&built); image && !ModuleImage::Open(*image)) std::abort();
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
    MemoryHost host;
    const Listing listing = CompileToListing(R"(
        typedef struct ENTITY { char name[4]; fixed x; void* act; } ENTITY;
        long print(char* format, ...);
        double scale(float f, short s) { return f * s; }
        ENTITY* e = { x = 1.5; act = scale; }
        long table[2] = {1, 2};
        void main() { long i; for (i = 0; i < 2; i++) print("%f", scale(e.x, table[i])); })",
                                             "", host)
                                .value();
    Bytes image = std::get<Bytes>(Linker_BuildImage(listing, {}, {.debug_info = true}));
    const std::string text = PrintListing(listing);
    const std::string_view xml = ModuleImage::Open(image)->Xml();
    // One seed for each kind of input: listing text, XML, a module image, and the image packed
    // behind an empty executable.
    return {{text.begin(), text.end()}, {xml.begin(), xml.end()}, image, Exe_AppendPacked({}, image)};
}

void FuzzOne(ByteSpan input) {
    if (const std::optional<Listing> listing = ParseListing(AsText(input))) Build(*listing);
    ReadMetadata(AsText(input));
    // Works on a copy, as resealing changes the bytes and the input is read-only and still needed
    // below.
    BindResealed({input.begin(), input.end()});
    Exe_Unpack(input);
    Exe_AddSection(input, Bytes(1024));
}

}  // namespace tesmar
