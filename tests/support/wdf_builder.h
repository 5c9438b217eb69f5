// Writes start-window definition files. It lays the words out by itself, without the reader's records, so that the two
// cannot share a mistake.
#pragma once

#include <array>

#include "formats/start_window/wdf.h"

namespace tesmar {

class WdfBuilder {
public:
    /// Begins with the start page. Colours are 0x00BBGGRR.
    WdfBuilder(int width, int height, uint32_t color, uint32_t style = kWdfKeepStyle);

    /// Begins another page, to which the following calls add.
    WdfBuilder& Page(WdfPageId id, int width, int height, uint32_t color, uint32_t style = kWdfKeepStyle);

    WdfBuilder& Title(std::string_view title);
    WdfBuilder& Command(std::string_view command);
    WdfBuilder& TextLine(int x, int y, std::string_view text, uint32_t color);
    WdfBuilder& Frame(WdfFrameKind kind, WdfRect area);
    /// Tiles an image of two pixels, side by side, over `area`.
    WdfBuilder& Stripes(WdfRect area, uint32_t left_color, uint32_t right_color);
    WdfBuilder& TextField(int number, WdfRect area, uint32_t color);
    WdfBuilder& TextButton(bool quits, WdfRect area, std::string_view caption);
    /// With plain faces: normal, pressed, hover and disabled.
    WdfBuilder& ImageButton(bool quits, WdfRect area, std::array<uint32_t, 4> colors);
    WdfBuilder& ProgressBar(WdfRect area, uint32_t color, uint32_t total_steps);
    WdfBuilder& Event(WdfEventSlot slot, int field, std::string_view text);

    /// The file before it is sealed, for a test that wants to damage it.
    Bytes Plain() const { return file_.Data(); }

    /// Scrambles the body of a plain file, and enters its size and checksum.
    static Bytes Seal(Bytes plain);

    Bytes Build() const { return Seal(Plain()); }

private:
    uint32_t Add(std::initializer_list<int64_t> words, size_t record_size);
    uint32_t AddText(std::string_view text);
    uint32_t AddImage(int width, int height, uint32_t color, uint32_t last_column_color);
    uint32_t WordAt(uint32_t offset) const;
    /// Appends a record to the list whose head is the word at `head`.
    WdfBuilder& Link(uint32_t head, uint32_t record, uint32_t next_field);

    ByteWriter file_;
    uint32_t page_ = 0;
};

}  // namespace tesmar
