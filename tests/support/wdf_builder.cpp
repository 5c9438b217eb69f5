// Records are appended as they come and linked into the page's lists by offset.
#include "support/wdf_builder.h"

namespace tesmar {
namespace {

/// Offsets in the header.
enum : uint32_t { kKey = 3, kChecksum = 12, kFileSize = 16, kFirstPage = 24 };

/// Offsets in a page record.
enum : uint32_t {
    // Words that are patched after the page record exists. The heads of its lists must start at
    // zero, which Link takes for an empty list.
    kTitle = 24,
    kTextColor = 48,
    kTextLines = 56,
    kCommand = 60,
    kButtons = 64,
    kFrames = 68,
    kTextFields = 72,
    kProgressBars = 76,
    kImages = 80,
    kEventTable = 96,
    // The last word of the 104-byte record.
    kNextPage = 100,
};

}  // namespace

WdfBuilder::WdfBuilder(int width, int height, uint32_t color, uint32_t style) {
    // The header has to be there before the first page: Link reads its first-page word, and offset
    // 0 can mean "none" because no record can lie there. The fourth byte, 0x5A, is the one that
    // Seal uses as its key.
    file_.FixedText("WDF\x5A\x01", kWdfHeaderSize);
    Page(WdfPageId::kStart, width, height, color, style);
}

WdfBuilder& WdfBuilder::Page(WdfPageId id, int width, int height, uint32_t color, uint32_t style) {
    page_ = Add({static_cast<int>(id), style, 0, 0, width, height, 0, 0, color}, 104);
    // The event table is a record of its own with one list head for each slot, all empty at first.
    file_.Patch(page_ + kEventTable, Add({}, 4 * kWdfEventSlots));
    return Link(kFirstPage, page_, kNextPage);
}

WdfBuilder& WdfBuilder::Title(std::string_view title) {
    // The argument is evaluated first, so the text is already at the end of the file when its
    // offset is entered.
    file_.Patch(page_ + kTitle, AddText(title));
    return *this;
}

WdfBuilder& WdfBuilder::Command(std::string_view command) {
    file_.Patch(page_ + kCommand, AddText(command));
    return *this;
}

WdfBuilder& WdfBuilder::TextLine(int x, int y, std::string_view text, uint32_t color) {
    // The page has one text colour, so the last call decides it for all lines of the page.
    file_.Patch(page_ + kTextColor, color);
    // The text is appended while the words are being collected, so it lies ahead of its record.
    // The fifth word, at 16, is the link.
    return Link(page_ + kTextLines, Add({x, y, AddText(text), std::ssize(text)}, 20), 16);
}

WdfBuilder& WdfBuilder::Frame(WdfFrameKind kind, WdfRect area) {
    return Link(page_ + kFrames, Add({0, static_cast<int>(kind), area.x, area.y, area.width, area.height}, 40), 36);
}

WdfBuilder& WdfBuilder::Stripes(WdfRect area, uint32_t left_color, uint32_t right_color) {
    const uint32_t image = AddImage(2, 1, left_color, right_color);
    // Words 2 and 3 of the image record are its place, which AddImage leaves at zero.
    file_.Patch(image + 8, std::array{area.x, area.y});
    // The area to fill, packed in the record's last word: 100 by 20 gives 0x00140064.
    file_.Patch(image + 48, area.width | area.height << 16);
    return Link(page_ + kImages, image, 44);
}

WdfBuilder& WdfBuilder::TextField(int number, WdfRect area, uint32_t color) {
    const uint32_t field = Add({0, number, area.x, area.y, area.width, area.height, color}, 28);
    // The font name must follow the 28 bytes directly. It fills the record up to 52 bytes, whose
    // last two words, at 44 and 48, are then overwritten by the offset of a further record and by
    // the link.
    file_.FixedText("Arial", 24);
    file_.Patch(field + 44, Add({}, 52));
    return Link(page_ + kTextFields, field, 48);
}

WdfBuilder& WdfBuilder::TextButton(bool quits, WdfRect area, std::string_view caption) {
    const uint32_t button = Add({0, quits, 0, area.x, area.y, area.width, area.height}, 28);
    // The last four of these 24 bytes are the link at 48, so a caption has 20 bytes at most.
    file_.FixedText(caption, 24);
    return Link(page_ + kButtons, button, 48);
}

WdfBuilder& WdfBuilder::ImageButton(bool quits, WdfRect area, std::array<uint32_t, 4> colors) {
    auto face = [&](int index) { return AddImage(area.width, area.height, colors[index], colors[index]); };
    // A braced list is evaluated from left to right, so the four faces are appended in order,
    // ahead of the button. The link sits at 48 as in a text button, since both kinds share one
    // list.
    return Link(page_ + kButtons, Add({0, quits, 1, area.x, area.y, face(0), face(1), face(2), face(3)}, 52), 48);
}

WdfBuilder& WdfBuilder::ProgressBar(WdfRect area, uint32_t color, uint32_t total_steps) {
    return Link(page_ + kProgressBars, Add({0, 0, area.x, area.y, area.width, area.height, color, total_steps}, 40),
                36);
}

WdfBuilder& WdfBuilder::Event(WdfEventSlot slot, int field, std::string_view text) {
    constexpr int kShowText = 0x10000;
    // The low bits hold the field number plus one, so field 0 gives 0x10001. The text has to come
    // straight after this record, with nothing added between.
    const uint32_t event = Add({0, 0, kShowText | (field + 1), std::ssize(text)}, 16);
    file_.Text(text);
    // The list head is the slot's word in the event table: slot 2 lies 8 bytes into it.
    return Link(WordAt(page_ + kEventTable) + 4 * static_cast<int>(slot), event, 4);
}

Bytes WdfBuilder::Seal(Bytes plain) {
    // Without a whole header there is no body to take a span of, so a file cut that short passes
    // unchanged.
    if (plain.size() < kWdfHeaderSize) return plain;
    const std::span body = std::span(plain).subspan(kWdfHeaderSize);
    // The header stays plain, so that a reader can find the key; a second XOR with it restores the
    // body.
    for (uint8_t& byte : body) byte ^= plain[kKey];
    ByteWriter file;
    file.Append(plain);
    // The sum covers the scrambled bytes, so it must come after the loop. The header is not part
    // of it and can still be patched.
    file.Patch(kChecksum, Wdf_Checksum(body));
    file.Patch(kFileSize, static_cast<uint32_t>(plain.size()));
    return file.Release();
}

// 64-bit words let signed coordinates and unsigned offsets share one list without narrowing.
// `record_size` must be at least four bytes per word, or the subtraction wraps round.
uint32_t WdfBuilder::Add(std::initializer_list<int64_t> words, size_t record_size) {
    const uint32_t offset = file_.Size();
    for (int64_t word : words) file_.U32(static_cast<uint32_t>(word));
    file_.Zeros(record_size - 4 * words.size());
    return offset;
}

uint32_t WdfBuilder::AddText(std::string_view text) {
    const uint32_t offset = file_.Size();
    file_.Text(text);
    return offset;
}

uint32_t WdfBuilder::AddImage(int width, int height, uint32_t color, uint32_t last_column_color) {
    constexpr int kOnePlaneOf32Bits = 1 | 32 << 16;
    const uint32_t info = Add({40, width, height, kOnePlaneOf32Bits}, 40);
    const uint32_t bits = file_.Size();
    // Counting from 1 makes `i % width` zero in the last column. The shift and the big-endian
    // order store 0x00BBGGRR as the bytes BB, GG, RR, 0.
    for (int i = 1; i <= width * height; ++i) file_.U32BigEndian((i % width != 0 ? color : last_column_color) << 8);
    return Add({0, 0, 0, 0, width, height, 0, info, bits}, 52);
}

uint32_t WdfBuilder::WordAt(uint32_t offset) const { return ByteReader(file_.Data()).At(offset).U32(); }

// Walks to the first zero link, so records keep the order of the calls. For a second page, the
// head moves from the header's word to the first page's kNextPage, which is still zero. The
// record's own link must be zero, or the next walk would run on through it.
WdfBuilder& WdfBuilder::Link(uint32_t head, uint32_t record, uint32_t next_field) {
    while (WordAt(head) != 0) head = WordAt(head) + next_field;
    file_.Patch(head, record);
    return *this;
}

}  // namespace tesmar
