// Reads a definition file into plain data. Nothing in the file is trusted: the images in particular go to GDI, which
// reads as many bytes as their headers promise.
#include "formats/start_window/wdf.h"

#include <algorithm>

#include "formats/start_window/wdf_records.h"

namespace tesmar {
namespace {

// Turns the bytes of a definition file into a WdfDefinition. Wdf_Read checks the header, copies
// and decodes the body, and hands the copy to a PageReader, which follows the offsets from the
// first page on. A check that fails does not return an error: it marks the shared ByteReader as
// failed, reading goes on, and ReadPages asks once at the end. Texts and images are views into the
// decoded copy, so the definition carries that copy along with its pages.
constexpr uint32_t kLatestVersion = 1;
constexpr int kLargestExtent = 0xFFFF;
constexpr size_t kLongestText = 4096;

enum BitmapCompression : uint32_t { kUncompressed, kRunLength8, kRunLength4, kBitFields };

class PageReader {
public:
    // The limit is a quarter of the file size: 4000 bytes allow 1000 records, though at most 250
    // of the smallest, the 16-byte event, fit side by side.
    explicit PageReader(ByteSpan file) : file_(file), records_allowed_(file.size() / 4) {}

    std::optional<std::vector<WdfPage>> ReadPages() {
        std::vector<WdfPage> pages;
        for (const auto& [offset, record] : List<WdfPageRecord>(kWdfHeaderSize)) pages.push_back(ReadPage(record));
        if (!file_.Ok()) return std::nullopt;
        return pages;
    }

private:
    void Require(bool condition) {
        if (!condition) file_.Fail();
    }

    ByteSpan BytesAt(uint64_t offset, uint64_t size) {
        file_.Seek(offset);
        return file_.Take(size);
    }

    // Offset 0 fails the read, so a caller for whom the record is optional must test for 0 first.
    template <class Record>
    Record RecordAt(WdfOffset offset) {
        Require(offset != 0);
        file_.Seek(offset);
        return file_.Read<Record>();
    }

    /// Pages may share lists, so the limit on records is generous; a list that runs in a circle still reaches it.
    template <class Record>
    std::vector<std::pair<WdfOffset, Record>> List(WdfOffset offset) {
        std::vector<std::pair<WdfOffset, Record>> records;
        for (; offset != 0 && file_.Ok(); offset = records.back().second.next) {
            records.emplace_back(offset, RecordAt<Record>(offset));
            Require(++records_read_ <= records_allowed_);
        }
        // Callers loop over the result without a check of their own, so after a failure they get
        // an empty list rather than its first part.
        if (!file_.Ok()) records.clear();
        return records;
    }

    std::string_view Text(WdfOffset offset) {
        if (offset == 0) return {};
        file_.Seek(offset);
        const std::string_view text = file_.Text();
        Require(text.size() <= kLongestText);
        return text;
    }

    /// A text field inside the record at `record`, as a view into the file.
    std::string_view InlineText(WdfOffset record, size_t field_offset, size_t width) {
        // The records handed around are copies that die with their list, so the view has to be
        // taken from the file itself. The sum is made in 64 bits, where it cannot wrap.
        file_.Seek(uint64_t{record} + field_offset);
        return file_.FixedText(width);
    }

    WdfRect Rect(int x, int y, int width, int height) {
        // Positions may be negative, down to -65535, while extents start at 0. Once both have
        // passed, x + width is at most 131070 and fits an int.
        for (int position : {x, y}) Require(position >= -kLargestExtent && position <= kLargestExtent);
        for (int extent : {width, height}) Require(extent >= 0 && extent <= kLargestExtent);
        return {x, y, width, height};
    }

    WdfImage ReadImage(const WdfImageRecord& record) {
        const auto header = RecordAt<WdfBitmapHeader>(record.info);
        const int depth = header.bits_per_pixel;
        // A negative height marks a bitmap stored from the top row down. Widening first keeps the
        // smallest 32-bit value from overflowing when its sign is dropped.
        const int64_t rows = std::abs(int64_t{header.height});
        const bool run_length = header.compression == kRunLength8 || header.compression == kRunLength4;
        Require(header.size >= sizeof header && header.compression <= kBitFields && record.bits != 0);
        Require(depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32);
        Require(header.width <= kLargestExtent && rows <= kLargestExtent);
        // The record may show less than the bitmap holds, but not more. This also makes sure that
        // header.width is positive, which the row size below needs.
        Require(record.width > 0 && record.width <= header.width && record.height > 0 && record.height <= rows);
        if (!file_.Ok()) return {};

        // Up to 8 bits per pixel, a count of 0 means the full palette: 256 entries at depth 8, so
        // 40 + 4 * 256 = 1064 bytes of info. Above that, 0 means no palette.
        const uint64_t colors = header.colors_used != 0 || depth > 8 ? header.colors_used : 1u << depth;
        // Three colour masks follow a 40-byte header; a longer header has them inside and counts
        // them in its own size.
        const uint64_t masks = header.compression == kBitFields && header.size == sizeof header ? 3 : 0;
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes.
        const uint64_t row_size = (uint64_t{1} * header.width * depth + 31) / 32 * 4;
        return {record.width, record.height, BytesAt(record.info, header.size + 4 * (masks + colors)),
                BytesAt(record.bits, run_length ? header.image_size : row_size * rows)};
    }

    void ReadDecoration(const WdfPageRecord& record, WdfPage& page) {
        if (record.background != 0) {
            const auto image = RecordAt<WdfImageRecord>(record.background);
            if (image.kind == 0) page.background = ReadImage(image);
        }
        for (const auto& [offset, image] : List<WdfImageRecord>(record.images)) {
            if (image.kind != 0) continue;
            page.images.push_back({ReadImage(image), Rect(image.x, image.y, image.tiled_width, image.tiled_height)});
        }
        for (const auto& [offset, frame] : List<WdfFrameRecord>(record.frames)) {
            const auto kind = static_cast<WdfFrameKind>(frame.kind & kWdfKindMask);
            if (kind > WdfFrameKind::kRaised) continue;
            page.frames.push_back({kind, Rect(frame.x, frame.y, frame.width, frame.height)});
        }
        for (const auto& [offset, line] : List<WdfTextLineRecord>(record.text_lines)) {
            const WdfRect place = Rect(line.x, line.y, 0, 0);
            if (line.text != 0) page.text_lines.push_back({place.x, place.y, AsText(BytesAt(line.text, line.length))});
        }
    }

    WdfButton ReadButton(WdfOffset offset, const WdfButtonRecord& record) {
        const bool quits = record.role == kWdfQuitRole;
        if ((record.type & kWdfKindMask) == kWdfTextButton) {
            return {quits, Rect(record.x, record.y, record.text.width, record.text.height),
                    InlineText(offset, offsetof(WdfButtonRecord, text.caption), sizeof record.text.caption)};
        }
        // An image button stores four offsets where a text button has its size and caption, so it
        // takes its size from the normal image. That image must be there, as offset 0 fails the
        // file; the other faces fall back to it.
        const WdfImage normal = ReadImage(RecordAt<WdfImageRecord>(record.images[0]));
        auto face = [&](WdfOffset image) { return image != 0 ? ReadImage(RecordAt<WdfImageRecord>(image)) : normal; };
        return {quits,
                Rect(record.x, record.y, normal.width, normal.height),
                {},
                WdfButtonImages{normal, face(record.images[1]), face(record.images[2]), face(record.images[3])}};
    }

    void ReadControls(const WdfPageRecord& record, WdfPage& page) {
        for (const auto& [offset, field] : List<WdfTextFieldRecord>(record.text_fields)) {
            const int number = field.kind & kWdfKindMask;
            if (number >= kWdfTextFields) continue;
            page.text_fields.push_back({number, Rect(field.x, field.y, field.width, field.height), field.color,
                                        InlineText(offset, offsetof(WdfTextFieldRecord, font), sizeof field.font)});
        }
        for (const auto& [offset, button] : List<WdfButtonRecord>(record.buttons)) {
            if (button.role > kWdfQuitRole || (button.type & kWdfKindMask) > kWdfImageButton) continue;
            page.buttons.push_back(ReadButton(offset, button));
        }
        const auto bars = List<WdfProgressRecord>(record.progress_bars);
        // One bar of kind 0 brings in the whole list, whatever the kinds of the others. Without
        // one, the page gets no bars.
        if (std::none_of(bars.begin(), bars.end(), [](const auto& bar) { return bar.second.kind == 0; })) return;
        for (const auto& [offset, bar] : bars) {
            page.progress_bars.push_back({Rect(bar.x, bar.y, bar.width, bar.height), bar.color, bar.total_steps});
        }
    }

    void ReadEvents(WdfOffset table, WdfPage& page) {
        if (table == 0) return;
        // The table is nine offsets in a row, one list head per slot; a head of 0 is an empty
        // list.
        const auto heads = RecordAt<std::array<WdfOffset, kWdfEventSlots>>(table);
        for (int slot = 0; slot < kWdfEventSlots; ++slot) {
            for (const auto& [offset, event] : List<WdfEventRecord>(heads[slot])) {
                // Field numbers are stored from 1 and kept from 0, so 1 to 4 become 0 to 3. Other
                // events are skipped with their text unread.
                if (event.action != kWdfShowTextAction || event.field < 1 || event.field > kWdfTextFields) continue;
                const ByteSpan text = BytesAt(uint64_t{offset} + sizeof event, event.text_length);
                page.events[slot].push_back({event.field - 1, AsText(text)});
            }
        }
    }

    WdfPage ReadPage(const WdfPageRecord& record) {
        const WdfRect size = Rect(0, 0, record.width, record.height);
        WdfPage page{.id = static_cast<WdfPageId>(record.id & kWdfKindMask),
                     .style = record.style,
                     .width = size.width,
                     .height = size.height,
                     .title = Text(record.title),
                     .command = Text(record.command),
                     .background_color = record.background_color,
                     .text_color = record.text_color,
                     .font = Text(record.font)};
        ReadDecoration(record, page);
        ReadControls(record, page);
        ReadEvents(record.event_table, page);
        return page;
    }

    ByteReader file_;
    size_t records_allowed_;
    size_t records_read_ = 0;
};

}  // namespace

const WdfPage* WdfDefinition::Find(WdfPageId id) const {
    const auto page = std::find_if(pages.begin(), pages.end(), [id](const WdfPage& page) { return page.id == id; });
    return page != pages.end() ? &*page : nullptr;
}

uint32_t Wdf_Checksum(ByteSpan body) {
    uint32_t hash = 0x811C9DC5;
    for (uint8_t byte : body) hash = (hash ^ byte) * 0x01000193;
    return hash;
}

std::optional<WdfDefinition> Wdf_Read(ByteSpan file) {
    const auto header = ByteReader(file).Read<WdfHeaderRecord>();
    // The least size is 28 + 104 = 132 bytes, a header and one page. The stated size may be
    // smaller than the input; the bytes after it are ignored.
    if (std::string_view(header.magic, sizeof header.magic) != "WDF" || header.version > kLatestVersion ||
        header.file_size < kWdfHeaderSize + sizeof(WdfPageRecord) || header.file_size > file.size()) {
        return std::nullopt;
    }
    // Owned through a pointer, so that the bytes keep their address when the definition is moved
    // and the pages' views stay valid.
    auto decoded = std::make_unique<Bytes>(file.begin(), file.begin() + header.file_size);
    const std::span body = std::span(*decoded).subspan(kWdfHeaderSize);
    if (Wdf_Checksum(body) != header.checksum) return std::nullopt;
    for (uint8_t& byte : body) byte ^= header.key;

    auto pages = PageReader(*decoded).ReadPages();
    if (!pages) return std::nullopt;
    return WdfDefinition{std::move(decoded), std::move(*pages)};
}

}  // namespace tesmar
