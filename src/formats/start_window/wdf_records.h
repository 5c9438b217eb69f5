// The records of a definition file as they are stored. A WdfOffset counts from the start of the file, and 0 is none.
// The records leave room for handles and state, which a file's author may fill with anything.
#pragma once

#include <cstdint>

namespace tesmar {

using WdfOffset = uint32_t;

/// Ids and kinds use the low 24 bits of their word.
inline constexpr uint32_t kWdfKindMask = 0xFFFFFF;

struct WdfHeaderRecord {
    char magic[3];
    uint8_t key;
    uint32_t version;
    uint32_t spare;
    uint32_t checksum;
    uint32_t file_size;
    uint32_t spare_after_size;
    WdfOffset first_page;  ///< Always the start of the body.
};
static_assert(sizeof(WdfHeaderRecord) == 28);

struct WdfPageRecord {
    uint32_t id;
    uint32_t style;
    int32_t origin[2];
    int32_t width, height;
    WdfOffset title;
    uint32_t brush;
    uint32_t background_color;
    WdfOffset background;
    uint32_t spare[2];
    uint32_t text_color;
    WdfOffset font;
    WdfOffset text_lines;
    WdfOffset command;
    WdfOffset buttons, frames, text_fields, progress_bars, images;
    uint32_t spare_lists[3];
    WdfOffset event_table;  ///< Nine list heads.
    WdfOffset next;
};
static_assert(sizeof(WdfPageRecord) == 104);

struct WdfTextLineRecord {
    int32_t x, y;
    WdfOffset text;
    uint32_t length;
    WdfOffset next;
};
static_assert(sizeof(WdfTextLineRecord) == 20);

struct WdfFrameRecord {
    uint32_t window;
    uint32_t kind;
    int32_t x, y, width, height;
    uint32_t spare[3];
    WdfOffset next;
};
static_assert(sizeof(WdfFrameRecord) == 40);

struct WdfTextFieldRecord {
    uint32_t window;
    uint32_t kind;
    int32_t x, y, width, height;
    uint32_t color;
    char font[16];
    WdfOffset text_state;
    WdfOffset next;
};
static_assert(sizeof(WdfTextFieldRecord) == 52);

enum : uint32_t { kWdfStartRole = 0, kWdfQuitRole = 1 };
enum : uint32_t { kWdfTextButton = 0, kWdfImageButton = 1 };

struct WdfButtonRecord {
    uint32_t window;
    uint32_t role;
    uint32_t type;
    int32_t x, y;
    union {
        struct {
            int32_t width, height;
            char caption[16];
        } text;
        WdfOffset images[4];  ///< Normal, pressed, hover, disabled.
    };
    uint32_t state;
    WdfOffset next;
};
static_assert(sizeof(WdfButtonRecord) == 52);

struct WdfProgressRecord {
    uint32_t window;
    uint32_t kind;
    int32_t x, y, width, height;
    uint32_t color;
    uint32_t total_steps;
    uint32_t spare;
    WdfOffset next;
};
static_assert(sizeof(WdfProgressRecord) == 40);

struct WdfImageRecord {
    uint32_t window;
    uint32_t kind;  ///< Only 0 is drawn.
    int32_t x, y, width, height;
    uint32_t spare;
    WdfOffset info;
    WdfOffset bits;
    uint32_t spare_after_bits[2];
    WdfOffset next;
    uint16_t tiled_width, tiled_height;
};
static_assert(sizeof(WdfImageRecord) == 52);

inline constexpr uint16_t kWdfShowTextAction = 1;

/// The text follows the record.
struct WdfEventRecord {
    uint32_t handler;
    WdfOffset next;
    uint16_t field;  ///< From 1.
    uint16_t action;
    uint32_t text_length;
};
static_assert(sizeof(WdfEventRecord) == 16);

/// Windows' BITMAPINFOHEADER.
struct WdfBitmapHeader {
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bits_per_pixel;
    uint32_t compression;
    uint32_t image_size;
    int32_t pixels_per_metre[2];
    uint32_t colors_used, colors_important;
};
static_assert(sizeof(WdfBitmapHeader) == 40);

}  // namespace tesmar
