// Reads start-window definitions. The input is sealed first, or nothing would get past the checksum.
#include <cstdlib>

#include "fuzz.h"
#include "support/wdf_builder.h"

namespace tesmar {
namespace {

/// What GDI will read, and the tiling divides by.
void Check(const WdfImage& image) {
    ByteReader info(image.info);
    // Offsets are those of a BITMAPINFOHEADER: width at 4, bits per pixel at 14, compression at 16
    // and image size at 20. The 64-bit width keeps the product below from wrapping.
    const uint64_t width = info.At(4).U32();
    const bool packed = info.At(16).U32() == 1 || info.At(16).U32() == 2;
    // Run-length coded bits state their own size. Others follow from the dimensions: 4 x 2 pixels
    // of 24 bits need at least 24 bytes.
    const uint64_t size = packed ? info.At(20).U32() : width * image.height * info.At(14).U16() / 8;
    if (image.width < 1 || image.height < 1 || image.info.size() < 40 || image.bits.size() < size) std::abort();
    // The sum is not used; computing it touches the bits, so a range outside the file gets
    // noticed.
    Wdf_Checksum(image.bits);
}

void Check(const WdfPage& page) {
    if (page.background) Check(*page.background);
    for (const WdfTiledImage& tiled : page.images) Check(tiled.image);
    for (const WdfButton& button : page.buttons) {
        // Buttons without images have no faces to check; those with images need all four to be
        // valid.
        if (const auto& faces = button.images) {
            for (const WdfImage& face : {faces->normal, faces->pressed, faces->hover, faces->disabled}) Check(face);
        }
    }
    for (const WdfTextField& field : page.text_fields) {
        if (field.number < 0 || field.number >= kWdfTextFields) std::abort();
    }
    for (const std::vector<WdfEvent>& events : page.events) {
        for (const WdfEvent& event : events) {
            if (event.field < 0 || event.field >= kWdfTextFields) std::abort();
        }
    }
}

}  // namespace

// One definition uses many kinds of element and a second page, the other is as small as it gets.
// Both stay unsealed because FuzzOne seals its input itself.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
    WdfBuilder file(200, 100, 0xFFFFFF);
    file.Title("Game").Command("-NS").TextLine(1, 2, "hello", 0).Frame(WdfFrameKind::kGroove, {0, 0, 9, 9});
    file.Stripes({0, 0, 8, 8}, 0, 0xFF).TextField(0, {0, 0, 50, 20}, 0).ProgressBar({0, 30, 50, 20}, 0, 10);
    file.TextButton(true, {0, 60, 40, 20}, "Quit").ImageButton(false, {50, 60, 2, 2}, {1, 2, 3, 4});
    file.Event(WdfEventSlot::kLoaded, 0, "done").Page(WdfPageId::kClosing, 10, 10, 0);
    return {file.Plain(), WdfBuilder(1, 1, 0).Plain()};
}

void FuzzOne(std::span<const uint8_t> input) {
    // The raw input goes first, so that the refusal of a bad checksum is run as well.
    Wdf_Read(input);
    if (const auto definition = Wdf_Read(WdfBuilder::Seal({input.begin(), input.end()}))) {
        for (const WdfPage& page : definition->pages) Check(page);
    }
}

}  // namespace tesmar
