// PCX: a 128-byte header, then each row as one line per colour plane, usually run-length coded.
#include "base/bytes.h"
#include "formats/image/image.h"

namespace tesmar {
namespace {

struct PcxHeader {
    uint8_t manufacturer, version, encoding, bits_per_plane;
    uint16_t x_min, y_min, x_max, y_max;
    uint8_t resolution_and_short_palette[53];
    uint8_t planes;
    uint16_t bytes_per_line;
    uint8_t filler[60];
};
static_assert(sizeof(PcxHeader) == 128);

constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kPlain = 0;
constexpr uint8_t kRunLength = 1;
constexpr uint8_t kRunMark = 0xC0;
constexpr uint64_t kMaxExpansion = 32;  // two bytes stand for a run of at most 63
constexpr size_t kColorTableBytes = 1 + 768;

bool IsSupported(const PcxHeader& header) {
    const bool known_layout = header.encoding == kRunLength ? header.planes == 1 || header.planes == 3
                                                            : header.encoding == kPlain && header.planes == 1;
    return header.manufacturer == kManufacturer && header.version == kVersion && header.bits_per_plane == 8 &&
           known_layout && header.x_min <= header.x_max && header.y_min <= header.y_max &&
           header.bytes_per_line > header.x_max - header.x_min;
}

/// Yields the bytes of the plane lines one by one. A run may reach from one line into the next.
class LineBytes {
public:
    LineBytes(ByteReader& reader, bool run_length) : reader_(reader), run_length_(run_length) {}

    uint8_t Next() {
        while (repeats_ == 0 && reader_.Ok()) {
            value_ = reader_.U8();
            repeats_ = 1;
            if (run_length_ && (value_ & kRunMark) == kRunMark) {
                repeats_ = value_ & ~kRunMark;
                value_ = reader_.U8();
            }
        }
        if (repeats_ > 0) --repeats_;
        return value_;
    }

private:
    ByteReader& reader_;
    bool run_length_;
    uint8_t value_ = 0;
    int repeats_ = 0;
};

}  // namespace

std::optional<PixelBuffer> Pcx_Load(std::span<const uint8_t> file) {
    ByteReader reader(file);
    const auto header = reader.Read<PcxHeader>();
    if (!reader.Ok() || !IsSupported(header)) return std::nullopt;

    PixelBuffer image{header.x_max - header.x_min + 1, header.y_max - header.y_min + 1, header.planes};
    const uint64_t size = uint64_t{image.RowBytes()} * image.height;
    if (size > kMaxImageSize || size > reader.Remaining() * kMaxExpansion) return std::nullopt;
    image.pixels.resize(static_cast<size_t>(size));

    LineBytes bytes(reader, header.encoding == kRunLength);
    int padding = 0;  // of the line before: the last line of a coded file need not have any
    for (int y = 0; y < image.height && reader.Ok(); ++y) {
        // The planes come as red, green, blue, and a pixel is blue, green, red.
        for (int channel = header.planes - 1; channel >= 0; --channel) {
            for (; padding > 0; --padding) bytes.Next();
            uint8_t* out = image.Row(y) + channel;
            for (int x = 0; x < image.width; ++x) out[x * header.planes] = bytes.Next();
            padding = header.bytes_per_line - image.width;
        }
    }
    if (header.encoding == kPlain) reader.Skip(padding);
    if (header.planes == 1) reader.Skip(kColorTableBytes);
    if (!reader.Ok()) return std::nullopt;
    return image;
}

}  // namespace tesmar
