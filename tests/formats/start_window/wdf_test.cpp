/*
 * Builds start-window files in memory, reads them back with Wdf_Read and compares the values, then
 * damages good files one word at a time and expects no result. WithWord makes the damaged copies.
 * The header test leaves the old checksum in place, while the record test damages the unsealed
 * bytes and seals them afterwards, so that a refusal there comes from the record and not from the
 * checksum.
 */
#include "formats/start_window/wdf.h"

#include <gtest/gtest.h>

#include "support/wdf_builder.h"

namespace tesmar {
namespace {

// The first page follows the header directly, so the page's words are addressed as offsets from
// here.
constexpr size_t kPage = kWdfHeaderSize;

// Works on a copy, so one good file serves many cases. The checksum is not renewed.
Bytes WithWord(const Bytes& file, size_t offset, uint32_t word) {
    ByteWriter patched;
    patched.Append(file);
    patched.Patch(offset, word);
    return patched.Release();
}

TEST(Wdf, ReadsEveryKindOfRecord) {
    WdfBuilder file(200, 100, 0x112233, kWdfCentreInside);
    file.Title("Game").Command("-NS").TextLine(1, 2, "one", 0xFF).TextLine(3, 4, "two", 0xFF);
    file.Frame(WdfFrameKind::kSunken, {5, 6, 7, 8}).Frame(static_cast<WdfFrameKind>(4), {});
    file.Stripes({9, 10, 11, 12}, 0, 0).TextField(3, {13, 14, 15, 16}, 0xAB).TextField(4, {}, 0);
    file.TextButton(true, {17, 18, 19, 20}, "Quit").ImageButton(false, {21, 22, 3, 2}, {1, 2, 3, 4});
    file.ProgressBar({23, 24, 25, 26}, 0xCD, 27).Event(WdfEventSlot::kQuit, 3, "bye");
    const auto definition = Wdf_Read(file.Page(WdfPageId::kVideo, 28, 29, 0).Build());
    ASSERT_TRUE(definition);

    EXPECT_EQ(definition->Find(WdfPageId::kClosing), nullptr);
    EXPECT_EQ(definition->Find(WdfPageId::kVideo)->height, 29);
    const WdfPage& page = *definition->Find(WdfPageId::kStart);
    EXPECT_EQ(std::tuple(page.width, page.height, page.background_color, page.style, page.title, page.command),
              std::tuple(200, 100, 0x112233u, kWdfCentreInside, "Game", "-NS"));
    EXPECT_EQ(std::tuple(page.text_lines.at(1).y, page.text_lines[1].text, page.text_color),
              std::tuple(4, "two", 0xFFu));
    // Two frames and two text fields went in, one of each with 4 as its first argument. One of
    // each is left, 1 + 1 = 2.
    EXPECT_EQ(page.frames.size() + page.text_fields.size(), 2u) << "unknown kinds are left out";
    EXPECT_EQ(page.frames.at(0).area, (WdfRect{5, 6, 7, 8}));
    EXPECT_EQ(page.images.at(0).area, (WdfRect{9, 10, 11, 12}));
    const WdfTextField& field = page.text_fields.at(0);
    EXPECT_EQ(std::tuple(field.number, field.area.height, field.color, field.font), std::tuple(3, 16, 0xABu, "Arial"));
    EXPECT_EQ(std::tuple(page.buttons.at(0).quits, page.buttons[0].caption), std::tuple(true, "Quit"));
    EXPECT_EQ(page.buttons.at(1).area, (WdfRect{21, 22, 3, 2}));
    EXPECT_EQ(page.buttons[1].images.value().hover.bits[2], 3) << "the red of the first pixel";
    EXPECT_EQ(std::tuple(page.progress_bars.at(0).color, page.progress_bars[0].total_steps), std::tuple(0xCDu, 27u));
    EXPECT_EQ(std::tuple(page.events[8].at(0).field, page.events[8][0].text), std::tuple(3, "bye"));
}

TEST(Wdf, RefusesADamagedHeader) {
    const Bytes good = WdfBuilder(10, 10, 0).Build();
    ASSERT_TRUE(Wdf_Read(good));
    EXPECT_FALSE(Wdf_Read(WithWord(good, 0, 0x5A465758))) << "magic";
    EXPECT_FALSE(Wdf_Read(WithWord(good, 4, 2))) << "version";
    EXPECT_FALSE(Wdf_Read(WithWord(good, 16, 20))) << "size inside the header";
    EXPECT_FALSE(Wdf_Read(WithWord(good, kPage + 40, 1))) << "checksum";
    EXPECT_FALSE(Wdf_Read(ByteSpan(good).first(good.size() - 1))) << "cut short";
    EXPECT_FALSE(Wdf_Read({}));
}

TEST(Wdf, RefusesRecordsThatCannotBeTrue) {
    const Bytes plain = WdfBuilder(10, 10, 0).Stripes({0, 0, 4, 4}, 1, 2).Title("x").Plain();
    ASSERT_TRUE(Wdf_Read(WdfBuilder::Seal(plain)));
    const uint32_t size = plain.size();
    // The places to damage are found through the file's own links: the page's word at 80 leads to
    // the image, and the image's word at 28 to its info block.
    const uint32_t image = ByteReader(plain).At(kPage + 80).U32();
    const uint32_t info = ByteReader(plain).At(image + 28).U32();
    // A record that links to itself would keep a reader that merely follows links going forever.
    // 0x78787878 is four times 'x', so no zero is left to end the title, and -10 wraps to
    // 0xFFFFFFF6 in the unsigned word.
    const std::tuple<const char*, size_t, uint32_t> damage[] = {
        {"a page that follows itself", kPage + 100, kPage},
        {"an image that follows itself", image + 44, image},
        {"a list outside the file", kPage + 68, 0xFFFFFFF0},
        {"a title without an end", size - 4, 0x78787878},
        {"a negative width", kPage + 16, -10},
        {"an image without width", image + 16, 0},
        {"pixels that end outside the file", image + 32, size - 4},
        {"more rows than there are bytes for", info + 8, 1000},
        {"a palette that ends outside the file", info + 32, 0x40000000},
    };
    for (const auto& [what, offset, word] : damage) {
        EXPECT_FALSE(Wdf_Read(WdfBuilder::Seal(WithWord(plain, offset, word)))) << what;
    }
}

}  // namespace
}  // namespace tesmar
