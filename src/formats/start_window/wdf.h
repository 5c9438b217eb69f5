// Start-window definition files (.wdf): the pages that the main window shows before the video device opens.
//
// A file is a 28-byte header and a body of records that point to each other by file offsets; the first page opens the
// body. Every body byte is stored XORed with a key byte from the header, and the header holds the FNV-1a hash of the
// body as it is stored.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "base/bytes.h"

namespace tesmar {

inline constexpr size_t kWdfHeaderSize = 28;

/// In place of a 0x00BBGGRR colour: the system's choice.
inline constexpr uint32_t kWdfDefaultColor = 0xFFFFFFFF;

enum class WdfPageId : uint32_t { kStart = 0, kClosing = 1, kVideo = 2 };

/// The styles of a page that are not window styles. With any other the window is sized to the page.
enum : uint32_t {
    kWdfCoverScreen = 0,            ///< The page lies in the middle of a window as large as the screen.
    kWdfKeepStyle = 0xFFFFFFFE,     ///< The window is sized to the page and keeps its style.
    kWdfCentreInside = 0xFFFFFFFF,  ///< The page lies in the middle of the window as it is.
};

/// What makes a page run a list of events.
enum class WdfEventSlot {
    kShown,
    kQuarterDone,
    kHalfDone,
    kThreeQuartersDone,
    kCustom,
    kLoaded,
    kStarted,
    kFailed,
    kQuit
};
inline constexpr int kWdfEventSlots = 9;
inline constexpr int kWdfTextFields = 4;

struct WdfRect {
    int x, y, width, height;
    bool operator==(const WdfRect&) const = default;
};

/// A Windows device-independent bitmap. Both spans are known to be as long as the header says.
struct WdfImage {
    int width, height;
    ByteSpan info;  ///< BITMAPINFO, with its palette.
    ByteSpan bits;
};

struct WdfTiledImage {
    WdfImage image;
    WdfRect area;
};

struct WdfTextLine {
    int x, y;
    std::string_view text;
};

enum class WdfFrameKind { kFlat, kGroove, kSunken, kRaised };

struct WdfFrame {
    WdfFrameKind kind;
    WdfRect area;
};

struct WdfTextField {
    int number;  ///< From 0; the engine's status lines go to field 0.
    WdfRect area;
    uint32_t color;
    std::string_view font;
};

struct WdfButtonImages {
    WdfImage normal, pressed, hover, disabled;
};

struct WdfButton {
    bool quits;  ///< Otherwise it starts the game.
    WdfRect area;
    std::string_view caption;
    std::optional<WdfButtonImages> images;  ///< Without them it is a plain push button.
};

struct WdfProgressBar {
    WdfRect area;
    uint32_t color;
    uint32_t total_steps;  ///< 0 for as many as the bar is wide.
};

/// Appends a text to a text field.
struct WdfEvent {
    int field;
    std::string_view text;
};

struct WdfPage {
    WdfPageId id;
    uint32_t style;
    int width, height;
    std::string_view title;
    std::string_view command;  ///< Of the start page: is appended to the command line.
    uint32_t background_color = kWdfDefaultColor;
    std::optional<WdfImage> background;
    uint32_t text_color = kWdfDefaultColor;
    std::string_view font;
    std::vector<WdfTiledImage> images;
    std::vector<WdfFrame> frames;
    std::vector<WdfTextLine> text_lines;
    std::vector<WdfTextField> text_fields;
    std::vector<WdfButton> buttons;
    std::vector<WdfProgressBar> progress_bars;
    std::array<std::vector<WdfEvent>, kWdfEventSlots> events;
};

struct WdfDefinition {
    std::unique_ptr<const Bytes> storage;  ///< The decoded file, into which the pages' texts and images point.
    std::vector<WdfPage> pages;

    /// The first page with this id, or null.
    const WdfPage* Find(WdfPageId id) const;
};

/// The hash of a body as it is stored.
uint32_t Wdf_Checksum(ByteSpan body);

/// Reads a definition. Nothing if any check fails, any offset leads outside the file, or a list has no end. Records of
/// a kind that the engine does not show are left out.
std::optional<WdfDefinition> Wdf_Read(ByteSpan file);

}  // namespace tesmar
